#pragma once
// The outline of a radial fill: the part of a rectangle swept by a ray
// turning about a pivot, as a fan (the pivot first, then points along the
// rectangle's edge in the order the ray meets them).
#include <glm/glm.hpp>

#include <vector>

namespace gs {

// `rect` is x, y, width, height; the pivot is a corner (quarter turn, the
// corner 0 bottom left, 1 top left, 2 top right, 3 bottom right), an edge's
// middle (half turn: 0 bottom, 1 left, 2 top, 3 right) or the centre (full
// turn, starting at the edge 0 bottom, 1 right, 2 top, 3 left); `turns` is
// 0.25, 0.5 or 1. `amount` (0 to 1) of the sweep is filled. Empty for no
// fill or an empty rectangle.
std::vector<glm::vec2> RadialFillFan(const glm::vec4& rect, float turns, int origin, bool clockwise, float amount);

}  // namespace gs
