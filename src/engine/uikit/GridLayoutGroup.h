#pragma once
// Children in a grid of cells cellSize large, `spacing` apart, filled from
// startCorner along startAxis. The number of columns (or rows) is fixed by
// the constraint, or with Flexible as many as fit the group's width (or
// height); children are given the cell's size.
#include <glm/glm.hpp>

#include "engine/uikit/LayoutGroup.h"

namespace gs {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    static constexpr std::string_view kTypeName = "GridLayoutGroup";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields (besides the group's): cellSize, spacing ([x, y]), startCorner,
    // startAxis, constraint (numbers), constraintCount (at least 1).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
    // Cells that fit along `axis` with the group's size, at least 1.
    int FittingCells(int axis) const;
};

}  // namespace gs
