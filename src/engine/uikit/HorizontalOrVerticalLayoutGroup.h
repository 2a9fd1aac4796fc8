#pragma once
// Children in a row (horizontal) or a column (vertical), `spacing` apart.
// Along the line each child gets between its minimum and preferred size
// (as much of the way as the room allows), plus its share of what is left
// by flexible size; across it, the room inside the padding, within its
// minimum and (when it is not flexible) its preferred size. With
// childControl* off a child keeps its own size on that axis and is only
// placed; childForceExpand* makes every child flexible (at least 1);
// childScale* counts children at their local scale.
#include <vector>

#include "engine/uikit/LayoutGroup.h"
#include "engine/uikit/LayoutUtility.h"

namespace gs {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Fields (besides the group's): spacing, childForceExpandWidth,
    // childForceExpandHeight, childControlWidth, childControlHeight,
    // childScaleWidth, childScaleHeight, reverseArrangement.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    // The sizes of child i along `axis`, as the group counts them.
    LayoutUtility::Sizes ChildSizes(std::size_t i, int axis, bool controlSize, bool forceExpand) const;
    RectTransform& Child(std::size_t i) const;

    // What the children said along the axis last asked (CalcAlongAxis),
    // kept for placing them along it (SetChildrenAlongAxis) in the same pass:
    // their sizes along an axis do not change between the two.
    std::vector<LayoutUtility::Sizes> mChildSizes;
    int mSizesAxis = -1;
};

}  // namespace gs
