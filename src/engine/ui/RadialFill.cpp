#include "engine/ui/RadialFill.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace gs {

namespace {
// Where the ray from `p` along `d` leaves the rectangle lo..hi.
glm::vec2 Exit(glm::vec2 p, glm::vec2 d, glm::vec2 lo, glm::vec2 hi) {
    float t = INFINITY;
    for (int i = 0; i < 2; ++i) {
        if (d[i] > 1e-7f) t = std::min(t, (hi[i] - p[i]) / d[i]);
        if (d[i] < -1e-7f) t = std::min(t, (lo[i] - p[i]) / d[i]);
    }
    return std::isfinite(t) ? p + d * std::max(t, 0.0f) : p;
}
}  // namespace

std::vector<glm::vec2> RadialFillFan(const glm::vec4& rect, float turns, int origin, bool clockwise, float amount) {
    if (!(amount > 0.0f) || rect.z <= 0.0f || rect.w <= 0.0f) return {};
    amount = std::min(amount, 1.0f);
    const float pi = glm::pi<float>();
    glm::vec2 lo(rect.x, rect.y), hi(rect.x + rect.z, rect.y + rect.w), mid = (lo + hi) * 0.5f;
    origin &= 3;
    // The pivot, and the direction from it into the rectangle's middle.
    glm::vec2 pivot;
    float into;
    if (turns < 0.375f) {
        static constexpr float kCornerInto[4] = {0.25f, -0.25f, -0.75f, 0.75f};  // in half turns
        glm::vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        pivot = corners[origin];
        into = kCornerInto[origin] * pi;
    } else if (turns < 0.75f) {
        static constexpr float kEdgeInto[4] = {0.5f, 0.0f, -0.5f, 1.0f};
        glm::vec2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        pivot = edges[origin];
        into = kEdgeInto[origin] * pi;
    } else {
        static constexpr float kStart[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // towards the start edge
        pivot = mid;
        into = kStart[origin] * pi;
    }
    const float sweep = turns * 2.0f * pi;
    const float dir = clockwise ? -1.0f : 1.0f;
    // A part turn starts half a sweep to one side of the way in; a full turn
    // starts at its edge.
    const float start = turns < 0.75f ? into - dir * sweep * 0.5f : into;
    const float filled = sweep * amount;

    std::vector<std::pair<float, glm::vec2>> corners;  // by how far into the sweep
    for (glm::vec2 c : {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}) {
        glm::vec2 v = c - pivot;
        if (glm::dot(v, v) < 1e-12f) continue;
        float rel = std::fmod((std::atan2(v.y, v.x) - start) * dir, 2.0f * pi);
        if (rel < 0.0f) rel += 2.0f * pi;
        if (rel > 1e-5f && rel < filled - 1e-5f) corners.emplace_back(rel, c);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    auto at = [&](float angle) { return Exit(pivot, {std::cos(angle), std::sin(angle)}, lo, hi); };
    std::vector<glm::vec2> fan{pivot, at(start)};
    for (const auto& [rel, c] : corners) fan.push_back(c);
    fan.push_back(at(start + dir * filled));
    return fan;
}

}  // namespace gs
