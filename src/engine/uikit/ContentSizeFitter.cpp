/*
 * Resizes the object's own rectangle to its measured minimum or preferred size, one axis at a
 * time, when the layout that LateUpdate starts calls its controller methods.
 */
#include "engine/uikit/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "engine/uikit/LayoutUtility.h"

namespace gs {

void ContentSizeFitter::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadEnumField(f, "horizontalFit", horizontalFit, 2);
    ReadEnumField(f, "verticalFit", verticalFit, 2);
}

void ContentSizeFitter::OnEnable() { LayoutRebuilder::Register(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::Unregister(this); }
void ContentSizeFitter::LateUpdate() { LayoutRebuilder::RebuildForFrame(); }

void ContentSizeFitter::Fit(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!rt || mode == FitMode::Unconstrained) return;
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, a) : LayoutUtility::GetPreferredSize(*rt, a);
    // Goes through the current anchors instead of writing sizeDelta, which equals the size only
    // while both anchors coincide on that axis.
    rt->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace gs
