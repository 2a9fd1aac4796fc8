#pragma once
// Children in a column, top to bottom (bottom to top with reverseArrangement).
#include "engine/uikit/HorizontalOrVerticalLayoutGroup.h"

namespace gs {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr std::string_view kTypeName = "VerticalLayoutGroup";
    std::string_view TypeName() const override { return kTypeName; }
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace gs
