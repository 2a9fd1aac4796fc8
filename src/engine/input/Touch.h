#pragma once
// One finger on the screen in this frame.
#include <glm/glm.hpp>

namespace gs {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};  // moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace gs
