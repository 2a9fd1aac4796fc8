#pragma once
// Where UI objects are on the screen, and which of them are under a screen
// point. Screen positions are pixels with the origin at the bottom left.
//
// Geometry, kept deliberately small:
//  - A root canvas is the first object with an enabled Canvas on the way
//    down from a world root. Screen-space canvases cover their part of the
//    screen (Canvas::ScreenArea: the camera's viewport for a camera-mode
//    canvas with a camera, else the whole screen): the canvas rectangle is
//    that part's size divided by scaleFactor, centred on it. World-space
//    canvases are not hit. A canvas below a root canvas is laid out as a plain UI child.
//  - A RectTransform's rectangle comes from its parent's rectangle, its
//    anchors, pivot, anchoredPosition and sizeDelta; localScale (x, y)
//    scales it and everything below it. localPosition and rotation are not
//    used. An object with a plain Transform under a canvas takes its parent's
//    rectangle.
//  - Draw order: canvases by sortingOrder (equal orders in tree order; a
//    canvas below another that overrides sorting by its own), and
//    within a canvas depth-first in sibling order, so the last sibling is on
//    top. A hit is an active object with an active and enabled Graphic whose
//    raycastTarget is set, whose rectangle holds the point (min <= p < max),
//    and that the raycast filters on it and above it let be hit
//    (Graphic::Raycast, with the canvas's camera in camera mode).
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace gs {

class Canvas;
class GameObject;

// Where a UI object's local space sits on the screen: a local point p is at
// origin + scale * p, in pixels; rect is its local rectangle.
struct UIScreenFrame {
    glm::vec2 origin;
    glm::vec2 scale;
    glm::vec4 rect;
};

class UIRaycaster {
public:
    // The screen frame of `go` under a root screen-space canvas, or nullopt
    // when it is under none.
    static std::optional<UIScreenFrame> ScreenFrame(const GameObject& go);
    // The screen rectangle (x, y, width, height) of `go` under a root
    // screen-space canvas, or nullopt when it is under none.
    static std::optional<glm::vec4> ScreenRect(const GameObject& go);
    // Every hit under `screen`, topmost first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screen);

    // The steps of ScreenFrame, for walks that visit a whole canvas.
    static UIScreenFrame CanvasFrame(const Canvas& canvas);
    static UIScreenFrame ChildFrame(const UIScreenFrame& parent, const GameObject& child);
    static glm::vec4 ToScreenRect(const UIScreenFrame& frame);
};

}  // namespace gs
