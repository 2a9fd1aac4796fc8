#pragma once
// Rotations to and from Euler angles in degrees, in the order scripts use:
// a rotation about z, then about x, then about y (each about the fixed axes).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gs {

glm::quat QuatFromEuler(const glm::vec3& degrees);
// Each angle in [0, 360); at the poles (x = 90 or 270) z is 0.
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace gs
