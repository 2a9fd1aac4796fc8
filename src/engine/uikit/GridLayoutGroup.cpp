/*
 * Measures and places children as equal cells, in two passes per axis. The horizontal calculation
 * collects the children and reports a width range; the vertical one turns the child count into
 * rows and, when flexible, reads the width the group has by then. The setting passes follow the
 * same order: the first gives every child its size, the second computes the grid once and writes
 * both coordinates. Running the vertical steps before the width is settled would count columns
 * from an old width.
 */
#include "engine/uikit/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/JsonFields.h"

namespace gs {

namespace {

// Rounds up for n of 0 or more and a positive d: 7 by 3 gives 3, and 0 gives 0. Callers keep d at
// 1 or above.
int CeilDiv(int n, int d) { return n / d + (n % d > 0 ? 1 : 0); }

}  // namespace

void GridLayoutGroup::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LayoutGroup::ApplyFields(f, refs);
    ReadField(f, "cellSize", cellSize);
    ReadField(f, "spacing", spacing);
    ReadEnumField(f, "startCorner", startCorner, 3);
    ReadEnumField(f, "startAxis", startAxis, 1);
    ReadEnumField(f, "constraint", constraint, 2);
    if (ReadField(f, "constraintCount", constraintCount) && constraintCount < 1)
        throw SceneDocumentError("field 'constraintCount' must be at least 1");
}

int GridLayoutGroup::FittingCells(int axis) const {
    float step = cellSize[axis] + spacing[axis];
    // Cells that do not advance never fill the axis, so the count is unbounded; this also keeps
    // the division below from a zero or negative step.
    if (step <= 0.0f) return INT_MAX;
    float inner = Size(axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // n cells have only n - 1 gaps, so one spacing is added before dividing: inner 320, cell 100,
    // spacing 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from dropping a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((inner + spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    const int count = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        // Flexible prefers a roughly square grid, 10 children asking for 4 columns, while its
        // minimum stays at one column.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    auto width = [&](int columns) {
        return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) -
               spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    const int count = std::max(1, constraintCount);
    int minRows;
    if (constraint == Constraint::FixedColumnCount)
        minRows = CeilDiv(n, count);
    else if (constraint == Constraint::FixedRowCount)
        minRows = count;
    else
        minRows = CeilDiv(n, FittingCells(0));
    float height =
        static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    // Sizes go with the first pass, positions with the second, which knows
    // both sizes of the group.
    if (axis == 0) {
        for (RectTransform* child : children) {
            // With both anchors on one point, sizeDelta is the child's actual size.
            child->anchorMin = child->anchorMax = glm::vec2(0.0f, 1.0f);
            child->sizeDelta = cellSize;
        }
        return;
    }
    const int count = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = FittingCells(0);
        cellsY = FittingCells(1);
    }
    // Splits the corner number into a right bit and a bottom bit: 3 gives 1 and 1, 2 gives 0 and
    // 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // Counts only the cells in use, so alignment works on the visible block: room for 5
        // columns with 3 children gives 3. It also cuts an unbounded INT_MAX count down before it
        // is multiplied by a size.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
    }
    glm::vec2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                       static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x = startAxis == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors within the used cells: with 3 columns, column 0 becomes 2, so filling starts at
        // the opposite edge.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x, 1.0f);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y, 1.0f);
    }
}

}  // namespace gs
