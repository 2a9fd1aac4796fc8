/*
 * Supplies the child list, the per-axis totals and the placement arithmetic that derived groups
 * build on. Enabled groups are registered with LayoutRebuilder, and LateUpdate asks it for the
 * frame's rebuild. The child list is refilled only in the horizontal calculation, so that step has
 * to precede the others.
 */
#include "engine/uikit/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "engine/uikit/LayoutUtility.h"

namespace gs {

void LayoutGroup::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    glm::vec4 p;
    // Components are truncated towards zero, so 7.9 becomes 7.
    if (ReadField(f, "padding", p))
        padding = {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z), static_cast<int>(p.w)};
    ReadEnumField(f, "childAlignment", childAlignment, 8);
}

void LayoutGroup::OnEnable() { LayoutRebuilder::Register(this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::Unregister(this); }
void LayoutGroup::LateUpdate() { LayoutRebuilder::RebuildForFrame(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    mRectChildren.clear();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (!child || !child->gameObject()->activeSelf() || LayoutUtility::IgnoresLayout(*child)) continue;
        mRectChildren.push_back(child);
    }
}

// The rectangle is laid out as x, y, width, height, so 2 + axis picks the extent.
float LayoutGroup::Size(int axis) const { return rectTransform().rect()[2 + axis]; }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    mTotalMin[axis] = min;
    mTotalPreferred[axis] = preferred;
    mTotalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Alignment numbers run row by row, three to a row: 5 gives 1 horizontally (5 % 3 = 2) and 0.5
    // vertically (5 / 3 = 1).
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float surplus = Size(axis) - required;
    // Size 300, padding 10 on both sides and a block of 180 leave 100, so centring starts at 60. A
    // negative surplus makes a centred or far-aligned block overflow towards the start.
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float scaleFactor) {
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f, 1.0f);
    float size = rect.sizeDelta[axis];
    // Converts an edge distance to a pivot position, with y negated because it grows upwards: pos
    // 10, size 40 and pivot 0.5 give 30 across or -30 down.
    rect.anchoredPosition[axis] = axis == 0 ? pos + size * rect.pivot[axis] * scaleFactor
                                            : -pos - size * (1.0f - rect.pivot[axis]) * scaleFactor;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size, float scaleFactor) {
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f, 1.0f);
    // Must come before the positioning call, which reads sizeDelta back.
    rect.sizeDelta[axis] = size;
    SetChildAlongAxis(rect, axis, pos, scaleFactor);
}

}  // namespace gs
