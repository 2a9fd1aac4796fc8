#pragma once
// Screen points and UI rectangles, through the frames the raycaster uses
// (UIRaycaster: screen-space canvases fill their part of the screen;
// rotation and localPosition are not used). Screen points are pixels from
// the bottom left. The frames already know each canvas's camera, so the
// camera these conversions take elsewhere is not asked for here.
#include <glm/glm.hpp>

#include <optional>

namespace gs {

class Camera;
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
    // Where `world` is on the screen through `camera`; with no camera (an
    // overlay canvas, whose world is in screen pixels) its x and y.
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
};

}  // namespace gs
