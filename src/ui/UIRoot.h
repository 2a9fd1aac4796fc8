#pragma once
// The UI root as the widgets see it: the object "UISystem" (its rectangle
// and its canvas), the UI camera below it, and the design screen size. The
// game manager, which sits above the widgets in the boot sequence, holds
// these; the boot sequence installs it here as the source. Without a source
// there is no root and the design size is 7.5 by 13.34.
#include <glm/glm.hpp>

#include <functional>

namespace gs {

class Camera;
class Canvas;
class GameObject;
class RectTransform;

class UIRoot {
public:
    struct Source {
        std::function<RectTransform*()> system;
        std::function<Canvas*()> canvas;
        std::function<GameObject*()> camera;
        std::function<glm::vec2()> designSize;  // width, height
    };
    static void Install(Source source);

    // nullptr when there is none (or it is gone).
    static RectTransform* System();
    static Canvas* UICanvas();
    // The Camera of the UI camera object.
    static Camera* UICamera();
    // Width and height of the design screen in world units.
    static glm::vec2 DesignSize();
};

}  // namespace gs
