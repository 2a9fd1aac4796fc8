#pragma once
// An axis-aligned box: a centre and half-extents. Points on the faces are
// inside.
#include <glm/glm.hpp>

namespace gs {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}

    glm::vec3 size() const { return extents * 2.0f; }
    void SetSize(const glm::vec3& s) { extents = s * 0.5f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    void SetMin(const glm::vec3& lo) { SetMinMax(lo, max()); }
    void SetMax(const glm::vec3& hi) { SetMinMax(min(), hi); }

    bool Contains(const glm::vec3& p) const {
        glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        glm::vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    // Grows to hold the point, or the other box.
    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& o) {
        Encapsulate(o.min());
        Encapsulate(o.max());
    }
    // Grows the size by `amount` along every axis (or per axis).
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }
    void Expand(const glm::vec3& amount) { extents += amount * 0.5f; }
    // The point of the box nearest to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace gs
