#pragma once
// One vertex of a UI mesh. The defaults are the toolkit's for a vertex
// nobody set: at the origin, facing the camera, white, texture origin.
#include <glm/glm.hpp>

#include "engine/render/Color32.h"

namespace gs {

struct UIVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color = Color32::White();
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{0.0f};
    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

}  // namespace gs
