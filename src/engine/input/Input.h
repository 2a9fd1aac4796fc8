#pragma once
// The input state of the current frame, as the engine's input reports it:
// touches, the primary mouse button and the mouse position, keys that went
// down, the mouse-wheel axis. Positions are screen pixels with the origin at
// the bottom left. Main thread.
//
// Input arrives as InputEvents, queued by the host or by tests (Queue) or
// played from an input script (Play). Every frame begins (right after time
// advances, before any component runs) by rolling the state over and then
// applying this frame's events in order:
//  - a touch that ended in the last frame is gone; the others are
//    Stationary with no delta until they move;
//  - key presses, the button's down and up edges and the wheel are cleared.
// So a touch is Began in the frame it lands (also when it moves or lifts in
// that frame), Moved in a frame it moved in, Ended in the frame it lifts (and
// still counted there), and gone in the next. A down for a finger that is
// already down starts a new touch for it there; a move or up for a finger
// that is not down does nothing. Several wheel events of one frame add up.
// A quit event asks the application to quit after the frame.
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace gs {

class InputScript;

class Input {
public:
    // The wheel's axis name for GetAxis.
    static constexpr std::string_view kMouseScrollWheel = "Mouse ScrollWheel";

    // Touches of this frame, in the order they landed.
    static int touchCount();
    // 0 <= index < touchCount(), else std::out_of_range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Mouse buttons: only the primary one (0) exists; the others are never held.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The last position the mouse was put at (z = 0).
    static glm::vec3 mousePosition();

    // The key went down in this frame.
    static bool GetKeyDown(KeyCode key);
    // The wheel's movement in this frame for kMouseScrollWheel; 0 for any
    // other axis.
    static float GetAxis(std::string_view axisName);

    // Applies `e` at the start of the next frame.
    static void Queue(const InputEvent& e);
    // Plays `script` from the next frame on (replacing one being played).
    static void Play(const InputScript& script);
    // Called with every event as it is applied (nullptr: none).
    static void SetRecorder(std::function<void(const InputEvent&)> recorder);

    // Tests only: no touches, nothing held, queued or played.
    static void ResetForTests();
};

}  // namespace gs
