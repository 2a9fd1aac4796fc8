#pragma once
// A colour as four bytes, the form mesh vertices carry. From a float colour
// each channel is clamped to 0..1 and rounded to the nearest of 0..255.
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>

namespace gs {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    static Color32 FromColor(const glm::vec4& c) {
        auto byte = [](float v) {
            if (!(v > 0.0f)) return std::uint8_t{0};  // NaN too
            if (v >= 1.0f) return std::uint8_t{255};
            return static_cast<std::uint8_t>(std::lround(v * 255.0f));
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    glm::vec4 ToColor() const { return glm::vec4(r, g, b, a) / 255.0f; }
    static Color32 White() { return {255, 255, 255, 255}; }
    friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace gs
