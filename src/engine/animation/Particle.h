#pragma once
// One live particle as a particle system's buffer holds it. Positions and
// velocities are in the system's simulation space (local: relative to its
// object; world).
#include <glm/glm.hpp>

namespace gs {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float remainingLifetime = 0.0f;  // seconds; 0 or less and it dies
    float startLifetime = 0.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
};

}  // namespace gs
