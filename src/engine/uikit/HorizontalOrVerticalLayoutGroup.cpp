/*
 * Shares one algorithm between rows and columns, with isVertical naming the line's direction and
 * axis the one being worked on. CalcAlongAxis measures every child, caches the raw sizes and
 * reports the group's totals; SetChildrenAlongAxis later reads those totals and the cache to
 * divide the real size. Children must therefore be collected first, and each axis calculated
 * before it is set. Both passes fetch children through the same index mapping, which keeps cache
 * entries matched to their children.
 */
#include "engine/uikit/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/JsonFields.h"
#include "engine/uikit/LayoutUtility.h"

namespace gs {

namespace {
using Axis = RectTransform::Axis;
Axis AxisOf(int axis) { return axis == 0 ? Axis::Horizontal : Axis::Vertical; }
}  // namespace

void HorizontalOrVerticalLayoutGroup::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LayoutGroup::ApplyFields(f, refs);
    ReadField(f, "spacing", spacing);
    ReadField(f, "childForceExpandWidth", childForceExpandWidth);
    ReadField(f, "childForceExpandHeight", childForceExpandHeight);
    ReadField(f, "childControlWidth", childControlWidth);
    ReadField(f, "childControlHeight", childControlHeight);
    ReadField(f, "childScaleWidth", childScaleWidth);
    ReadField(f, "childScaleHeight", childScaleHeight);
    ReadField(f, "reverseArrangement", reverseArrangement);
}

RectTransform& HorizontalOrVerticalLayoutGroup::Child(std::size_t i) const {
    const auto& list = rectChildren();
    // Reversal happens only here: with 3 children, index 0 yields list[2]. Child order in the
    // transform is untouched.
    return *list[reverseArrangement ? list.size() - 1 - i : i];
}

LayoutUtility::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(std::size_t i, int axis, bool controlSize,
                                                                 bool forceExpand) const {
    const RectTransform& child = Child(i);
    LayoutUtility::Sizes s;
    // A child the group does not size counts as rigid at its present size, so minimum and
    // preferred are equal and what its components ask for is passed over.
    if (!controlSize) {
        s.min = s.preferred = child.sizeDelta[axis];
    } else if (mSizesAxis == axis && i < mChildSizes.size()) {
        s = mChildSizes[i];
    } else {
        s = LayoutUtility::GetSizes(child, AxisOf(axis));
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when working across the line: a row (false) on axis 1, or a column (true) on axis 0.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    const std::size_t n = rectChildren().size();
    mChildSizes.clear();  // keeps its room: a pass allocates nothing once it has grown
    // Marks the cache as belonging to no axis until it is completely refilled.
    mSizesAxis = -1;
    for (std::size_t i = 0; i < n; ++i) mChildSizes.push_back(LayoutUtility::GetSizes(Child(i), AxisOf(axis)));
    mSizesAxis = axis;
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform& child = Child(i);
        auto [min, preferred, flexible] = ChildSizes(i, axis, controlSize, forceExpand);
        if (useScale) {
            float s = child.localScale[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // Across the line the largest child decides, whereas along it sizes add up.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, one too many: three children of 50 with spacing
    // 10 sum to 180, corrected to 170 plus padding. With no children there is nothing to take
    // back.
    if (!alongOtherAxis && n > 0) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, so the divisor used when placing is never
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Size(axis);
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const std::size_t n = rectChildren().size();

    if (alongOtherAxis) {
        const float inner = size - combinedPadding;
        for (std::size_t i = 0; i < n; ++i) {
            RectTransform& child = Child(i);
            auto [min, preferred, flexible] = ChildSizes(i, axis, controlSize, forceExpand);
            const float scale = useScale ? child.localScale[axis] : 1.0f;
            // As much of the room as the child takes: at least its minimum,
            // at most its preferred size unless it is flexible.
            const float most = flexible > 0.0f ? size : preferred;
            // With inner 200, minimum 50 and preferred 120, a rigid child gets 120 and a flexible
            // one 200. With inner 30 it still gets 50 and overflows.
            const float required = inner < min ? min : (inner > most ? most : inner);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its own size and is aligned inside its share: share 200, own
                // size 100, centred, moves it by 50.
                float offsetInCell = (required - child.sizeDelta[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0.0f) {
        // Nobody takes the surplus, so the whole block is aligned instead. Padding is subtracted
        // because GetStartOffset adds it again.
        if (TotalFlexible(axis) == 0.0f)
            pos = GetStartOffset(axis, TotalPreferred(axis) - combinedPadding);
        else if (TotalFlexible(axis) > 0.0f)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    float minMaxLerp = 0.0f;
    // Group size 150 between totals 100 and 200 gives 0.5, so a child with minimum 20 and
    // preferred 60 gets 40. Equal totals would divide by zero; the factor then stays 0.
    if (TotalMin(axis) != TotalPreferred(axis))
        minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform& child = Child(i);
        auto [min, preferred, flexible] = ChildSizes(i, axis, controlSize, forceExpand);
        const float scale = useScale ? child.localScale[axis] : 1.0f;
        // The flexible part is nonzero only with a surplus over the preferred total: a surplus of
        // 60 over total flexible 3 gives 20 per unit, so a child with flexible 2 grows by 40.
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - child.sizeDelta[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // The child is given its unscaled size, but the line advances by the space it covers once
        // scaled.
        pos += childSize * scale + spacing;
    }
}

}  // namespace gs
