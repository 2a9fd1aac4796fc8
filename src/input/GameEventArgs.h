#pragma once
// What a gesture subscriber is handed: where the touch is (screen pixels,
// z = 0) and, for a zoom, how much.
#include <glm/glm.hpp>

namespace gs {

struct GameEventArgs {
    glm::vec3 position{0.0f};
    float zoom = 0.0f;  // the zoom of a Zoom event, 0 for the others
};

}  // namespace gs
