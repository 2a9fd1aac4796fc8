#pragma once
// The state of the pointer as the event system delivers it: positions in
// screen pixels (origin bottom-left), the press, the click count, and the
// objects the press, drag and hover went to. Objects are held weakly: one
// destroyed since reads as nullptr.
#include <glm/glm.hpp>

#include <memory>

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
    GameObject* pointerPress() const { return Get(mPointerPress); }
    void SetPointerPress(GameObject* go);
    // The object under the pointer when the press began.
    GameObject* rawPointerPress() const { return Get(mRawPointerPress); }
    void SetRawPointerPress(GameObject* go) { mRawPointerPress = Weak(go); }
    // The object that took the last press before this one.
    GameObject* lastPress() const { return Get(mLastPress); }
    // The object that takes drag events for the current press.
    GameObject* pointerDrag() const { return Get(mPointerDrag); }
    void SetPointerDrag(GameObject* go) { mPointerDrag = Weak(go); }
    // The topmost object the pointer is over.
    GameObject* pointerEnter() const { return Get(mPointerEnter); }
    void SetPointerEnter(GameObject* go) { mPointerEnter = Weak(go); }

private:
    static std::weak_ptr<GameObject> Weak(GameObject* go);
    static GameObject* Get(const std::weak_ptr<GameObject>& w);

    std::weak_ptr<GameObject> mPointerPress;
    std::weak_ptr<GameObject> mRawPointerPress;
    std::weak_ptr<GameObject> mLastPress;
    std::weak_ptr<GameObject> mPointerDrag;
    std::weak_ptr<GameObject> mPointerEnter;
};

}  // namespace gs
