/*
 * Turns the nesting of masks into stencil settings. Chain walks the parents and collects the
 * enabled masks, and its length is a mask's depth, which InEffect, MasksAbove and
 * GetModifiedMaterial all hold against kMaxDepth. Touch filtering is separate: it tests the
 * rectangle and uses neither depth nor stencil.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace gs {

void Mask::ApplyFields(const nlohmann::json& f, const ObjectResolver&) { ReadField(f, "showMaskGraphic", showMaskGraphic); }

Graphic* Mask::graphic() const { return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr; }

bool Mask::MaskEnabled() const {
    if (!IsActiveAndEnabled()) return false;
    Graphic* g = graphic();
    return g && g->IsActiveAndEnabled();
}

namespace {
// A canvas that draws in an order of its own: the stencil starts again
// there, so masks above it do not reach what is on it.
bool SortsAlone(const GameObject& go) {
    auto* c = go.GetComponent<Canvas>();
    return c && c->IsActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting);
}

// Every enabled mask from `t`'s parent up to the canvas that sorts it,
// outermost first.
std::vector<Mask*> Chain(const Transform* t) {
    std::vector<Mask*> out;
    // An object whose own canvas sorts alone has no masks above it, whatever its parents carry.
    if (!t || SortsAlone(*t->gameObject())) return out;
    for (Transform* p = t->parent(); p; p = p->parent()) {
        GameObject* go = p->gameObject();
        if (auto* m = go->GetComponent<Mask>(); m && m->MaskEnabled()) out.push_back(m);
        // Tested after the push, so a mask on the canvas object itself still counts.
        if (SortsAlone(*go)) break;
    }
    std::reverse(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<Mask*> Mask::MasksAbove(const Transform* t) {
    std::vector<Mask*> out = Chain(t);
    // The list is outermost first, so the cut drops the innermost masks, the very ones that are
    // ignored.
    if (out.size() > static_cast<std::size_t>(kMaxDepth)) out.resize(kMaxDepth);
    return out;
}

bool Mask::InEffect() const { return MaskEnabled() && Chain(transform()).size() < static_cast<std::size_t>(kMaxDepth); }

std::shared_ptr<Material> Mask::GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) {
    if (!MaskEnabled()) return baseMaterial;
    // Chain starts at the parent and leaves this mask out, so its size is the depth counted from
    // 0. It is not capped, which lets a ninth mask see 8 here and be refused.
    const int depth = static_cast<int>(Chain(transform()).size());
    if (depth >= kMaxDepth) {
        if (!mWarned) Console::LogError("Mask on '" + gameObject()->GetName() + "': more than 8 masks nested; this one is ignored");
        mWarned = true;
        return baseMaterial;
    }
    const int bit = 1 << depth, colour = showMaskGraphic ? StencilMaterial::kColorAll : 0;
    StencilMaterial::Settings s;
    if (depth == 0) {
        s = {1, StencilMaterial::Replace, StencilMaterial::Always, colour, 255, 255};
    } else {
        // At depth 2 bit is 4, so the values are 7, 3 and 7: the test looks at bits 0 and 1, which
        // the two outer masks wrote, and passing pixels end up with all three bits set. Depth 0
        // has no outer bits to test and so uses Always.
        s = {bit | (bit - 1), StencilMaterial::Replace, StencilMaterial::Equal, colour, bit - 1, bit | (bit - 1)};
    }
    return mStencil.For(baseMaterial, s);
}

bool Mask::IsRaycastLocationValid(glm::vec2 screenPos, Camera*) {
    if (!IsActiveAndEnabled()) return true;
    auto* rect = dynamic_cast<RectTransform*>(transform());
    // Without a RectTransform there is no rectangle to test, so the touch passes.
    return !rect || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPos);
}

}  // namespace gs
