/*
 * Works out how many pixels one canvas unit takes and writes it to the Canvas on the same object.
 * Enabling a scaler lists it and applies it at once through Handle; disabling takes it off the
 * list. Handle leaves nested and world-space canvases alone.
 */
#include "engine/uikit/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace gs {

namespace {
// Holds plain pointers without owning them, so each entry relies on OnDisable to remove it.
std::vector<CanvasScaler*>& Enabled() {
    static std::vector<CanvasScaler*> list;
    return list;
}
}  // namespace

void CanvasScaler::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadEnumField(f, "uiScaleMode", uiScaleMode, 2);
    ReadEnumField(f, "screenMatchMode", screenMatchMode, 2);
    ReadEnumField(f, "physicalUnit", physicalUnit, 4);
    ReadField(f, "scaleFactor", scaleFactor);
    ReadField(f, "referenceResolution", referenceResolution);
    ReadField(f, "matchWidthOrHeight", matchWidthOrHeight);
    ReadField(f, "referencePixelsPerUnit", referencePixelsPerUnit);
    ReadField(f, "fallbackScreenDPI", fallbackScreenDPI);
}

void CanvasScaler::OnEnable() {
    Enabled().push_back(this);
    Handle();
}

void CanvasScaler::OnDisable() { std::erase(Enabled(), this); }

// This is the live list, so a caller must not enable or disable scalers while iterating over it.
const std::vector<CanvasScaler*>& CanvasScaler::allScalers() { return Enabled(); }

float CanvasScaler::ComputeScaleFactor() const {
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // Guards the division below and keeps the logarithms away from zero.
            if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
                return scaleFactor;
            glm::vec2 ratio = screen / referenceResolution;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    // Blending the logarithms lets opposite ratios cancel out. Ratios of 2 and 0.5
                    // at m 0.5 have logarithms 1 and -1, which blend to 0 and a scale of 1, where
                    // a plain average would give 1.25.
                    float logWeighted = std::log2(ratio.x) + (std::log2(ratio.y) - std::log2(ratio.x)) * m;
                    return std::exp2(logWeighted);
                }
                case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
                case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
            }
            return scaleFactor;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : fallbackScreenDPI;
            // Indexed by the number of physicalUnit, so the order matters and the five entries go
            // with the limit of 4 in ApplyFields. At 144 dpi, the entry 72 gives a scale of 2.
            static constexpr float kPerInch[] = {2.54f, 25.4f, 1.0f, 72.0f, 6.0f};
            return dpi / kPerInch[static_cast<int>(physicalUnit)];
        }
    }
    return scaleFactor;
}

void CanvasScaler::Handle() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode == Canvas::RenderMode::WorldSpace) return;
    float sf = ComputeScaleFactor();
    // An unusable result keeps the canvas's previous scale, but the rectangle is still updated.
    if (sf > 0.0f && std::isfinite(sf)) canvas->scaleFactor = sf;
    canvas->UpdateRectTransform();
}

}  // namespace gs
