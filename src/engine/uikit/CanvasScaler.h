#pragma once
// Sets the scale factor of the root canvas on its object, so that UI units
// map to screen pixels as the screen's size asks:
//  - ConstantPixelSize: scaleFactor as set;
//  - ScaleWithScreenSize: the screen against referenceResolution; with
//    MatchWidthOrHeight the factor is 2 ^ lerp(log2(width ratio),
//    log2(height ratio), matchWidthOrHeight) (0 follows the width, 1 the
//    height), Expand takes the smaller ratio, Shrink the larger;
//  - ConstantPhysicalSize: the screen's dots per physicalUnit (fallbackScreenDPI
//    when the screen tells none).
// Applied when enabled, every frame, and by Canvas.ForceUpdateCanvases.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"

namespace gs {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    static constexpr std::string_view kTypeName = "CanvasScaler";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: uiScaleMode, screenMatchMode, physicalUnit (numbers),
    // scaleFactor, referenceResolution ([w, h]), matchWidthOrHeight (0 to 1),
    // referencePixelsPerUnit, fallbackScreenDPI.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Handle(); }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;

    // The factor for the current screen.
    float ComputeScaleFactor() const;
    // Gives the root canvas on this object that factor and its rectangle.
    void Handle();

    // Enabled scalers.
    static const std::vector<CanvasScaler*>& allScalers();
};

}  // namespace gs
