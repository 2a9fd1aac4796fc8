#pragma once
// Screen points and UI rectangles, through the frames the raycaster uses
// (UIRaycaster: screen-space canvases fill the screen; rotation and
// localPosition are not used). Screen points are pixels from the bottom left.
#include <glm/glm.hpp>

#include <optional>

namespace gs {

class RectTransform;

class RectTransformUtility {
public:
    // The point of `rect`'s local space that lies under `screen`, or nullopt
    // when the rectangle is under no screen-space canvas or is scaled to
    // nothing.
    static std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen);
    // Whether `screen` lies in the rectangle (minimum edges inside, maximum
    // edges outside).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen);
};

}  // namespace gs
