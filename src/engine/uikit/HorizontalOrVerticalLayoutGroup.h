#pragma once
// Children in a row (horizontal) or a column (vertical), `spacing` apart.
// Along the line each child gets between its minimum and preferred size
// (as much of the way as the room allows), plus its share of what is left
// by flexible size; across it, the room inside the padding, within its
// minimum and (when it is not flexible) its preferred size. With
// childControl* off a child keeps its own size on that axis and is only
// placed; childForceExpand* makes every child flexible (at least 1);
// childScale* counts children at their local scale.
#include "engine/uikit/LayoutGroup.h"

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
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
    RectTransform& Child(std::size_t i) const;
};

}  // namespace gs
