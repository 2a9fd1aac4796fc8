#pragma once
// A half line: an origin and a unit direction (a zero direction stays zero).
#include <glm/glm.hpp>

namespace gs {

struct Ray {
    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalized(d)) {}

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    static glm::vec3 Normalized(const glm::vec3& d) {
        float m = glm::length(d);
        return m > 1e-5f ? d / m : glm::vec3(0.0f);
    }
};

}  // namespace gs
