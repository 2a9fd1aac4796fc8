#pragma once
// What a physics ray cast hit: the point, the surface normal there, the
// distance along the ray and the collider.
#include <glm/glm.hpp>

namespace gs {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// A 2D hit: also the fraction of the cast's length at the hit.
struct RaycastHit2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace gs
