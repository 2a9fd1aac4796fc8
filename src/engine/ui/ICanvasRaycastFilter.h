#pragma once
// A component that has its say on whether a touch at a screen point hits
// the graphics of its object and of the objects below it (a mask with a
// hole, a shaped button). The raycaster asks every such component from the
// hit object up to its root canvas; any "no" lets the touch through.
#include <glm/glm.hpp>

namespace gs {

class Camera;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // `eventCamera` is the canvas's camera (nullptr for an overlay canvas).
    virtual bool IsRaycastLocationValid(glm::vec2 screenPos, Camera* eventCamera) = 0;
};

}  // namespace gs
