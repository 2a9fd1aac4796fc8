#pragma once
// Where a ray enters an axis-aligned box (lo..hi), by the slab method, in
// the ray's own parameter: o + d * t. N is 2 or 3.
#include <glm/glm.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace gs::physics {

template <int N>
struct SlabEntry {
    float t = 0.0f;
    int axis = 0;       // the face entered is on this axis,
    float side = 0.0f;  // on its low (-1) or high (+1) side
};

// Whether every entry of a matrix is finite (an inverse of a transform
// scaled to nothing is not).
template <class M>
bool AllFinite(const M& m) {
    for (int c = 0; c < M::length(); ++c)
        for (int r = 0; r < M::col_type::length(); ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// Nothing when the ray misses, points away, or starts inside the box.
template <int N>
std::optional<SlabEntry<N>> EnterBox(const glm::vec<N, float>& o, const glm::vec<N, float>& d,
                                     const glm::vec<N, float>& lo, const glm::vec<N, float>& hi) {
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    SlabEntry<N> e;
    e.axis = -1;
    for (int i = 0; i < N; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float side = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            side = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            e.axis = i;
            e.side = side;
        }
        leave = std::min(leave, t2);
    }
    if (e.axis < 0 || enter > leave || enter < 0.0f) return std::nullopt;
    e.t = enter;
    return e;
}

}  // namespace gs::physics
