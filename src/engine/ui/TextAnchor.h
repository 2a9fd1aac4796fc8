#pragma once
// Where something sits in a box: a text in its rectangle, children in a
// layout group. The numbers are stable (documents and scripts use them):
// rows top to bottom, columns left to right.
namespace gs {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace gs
