#pragma once
// An RGBA colour with float channels (0 to 1 for ordinary colours), the named
// colours, and the HTML forms colours are written in: "#RGB", "#RGBA",
// "#RRGGBB", "#RRGGBBAA" and colour names ("red", "lightblue", ...).
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace gs {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    // Engine colours are (r, g, b, a) vectors.
    static Color FromVec4(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator/(float k) const { return {r / k, g / k, b / k, a / k}; }
    // Channel-wise within 1e-5.
    bool operator==(const Color& o) const;

    // 0.299 r + 0.587 g + 0.114 b.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // a + (b - a) t, with t clamped to 0..1 (Lerp) or not (LerpUnclamped).
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // The colour an HTML colour text names, or nullopt. Names are matched
    // without regard to case; hex digits may be of either case.
    static std::optional<Color> ParseHtml(std::string_view text);
    // "RRGGBB" / "RRGGBBAA" in upper-case hex, channels clamped to 0..1.
    std::string ToHtmlRGB() const;
    std::string ToHtmlRGBA() const;
    // "RGBA(1.000, 0.000, 0.000, 1.000)".
    std::string ToString() const;
};

}  // namespace gs
