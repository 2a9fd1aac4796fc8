#pragma once
// One waypoint of a walker's path: where it is (a local position of the
// character) and the animation played from there on to the next one.
#include <glm/glm.hpp>

#include <string>

namespace gs {

struct PathInfo {
    std::string m_AnimName;
    glm::vec3 m_Position{0.0f};
};

}  // namespace gs
