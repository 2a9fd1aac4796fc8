#pragma once
// The state of the pointer as the event system delivers it: positions in
// screen pixels (origin bottom-left), the press, the click count, and the
// objects the press, drag and hover went to. Objects are held weakly: one
// destroyed since reads as nullptr.
#include <glm/glm.hpp>

#include <memory>

#include "engine/core/Handle.h"

namespace gs {

class GameObject;

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    glm::vec2 position{0.0f};       // where the pointer is now
    glm::vec2 delta{0.0f};          // movement since the last pointer event
    glm::vec2 pressPosition{0.0f};  // where the current (or last) press began
    glm::vec2 scrollDelta{0.0f};    // the wheel's turn, during a scroll event
    InputButton button = InputButton::Left;
    int pointerId = -1;
    int clickCount = 0;        // presses in a row on the same object, each within 0.3 s
    float clickTime = 0.0f;    // real time of the last press, seconds since start
    bool eligibleForClick = false;  // pressed, and no drag has begun
    bool dragging = false;
    bool useDragThreshold = true;

    // The object that took the press (pointer down, or the click handler
    // when nothing took the down); nullptr once released or dragged off.
    GameObject* pointerPress() const;
    void SetPointerPress(GameObject* go);
    // The object under the pointer when the press began.
    GameObject* rawPointerPress() const;
    void SetRawPointerPress(GameObject* go);
    // The object that took the last press before this one.
    GameObject* lastPress() const;
    // The object that takes drag events for the current press.
    GameObject* pointerDrag() const;
    void SetPointerDrag(GameObject* go);
    // The topmost object the pointer is over.
    GameObject* pointerEnter() const;
    void SetPointerEnter(GameObject* go);

private:
    Handle<GameObject> mPointerPress;
    Handle<GameObject> mRawPointerPress;
    Handle<GameObject> mLastPress;
    Handle<GameObject> mPointerDrag;
    Handle<GameObject> mPointerEnter;
};

}  // namespace gs
