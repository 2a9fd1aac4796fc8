#pragma once
// A 2D rectangle: position of its minimum corner and its size. Contains is
// half-open: the maximum edges are outside.
#include <glm/glm.hpp>

namespace gs {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rect() = default;
    Rect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}
    // The engine keeps rectangles as (x, y, width, height) vectors.
    explicit Rect(const glm::vec4& v) : x(v.x), y(v.y), width(v.z), height(v.w) {}
    glm::vec4 ToVec4() const { return {x, y, width, height}; }

    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float xMin() const { return glm::min(x, x + width); }
    float yMin() const { return glm::min(y, y + height); }
    float xMax() const { return glm::max(x, x + width); }
    float yMax() const { return glm::max(y, y + height); }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    bool Contains(const glm::vec2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace gs
