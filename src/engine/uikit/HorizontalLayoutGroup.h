#pragma once
// Children in a row, left to right (right to left with reverseArrangement).
#include "engine/uikit/HorizontalOrVerticalLayoutGroup.h"

namespace gs {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr std::string_view kTypeName = "HorizontalLayoutGroup";
    std::string_view TypeName() const override { return kTypeName; }
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace gs
