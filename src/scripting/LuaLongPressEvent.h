#pragma once
// The long-press state of one watched object: when its pointer went down
// (real time since start, -1 while not pressed), whether the press has
// become long, and the callbacks for the beginning and the end of a long
// press. The owning component watches the time every frame.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "scripting/LuaEvent.h"

namespace gs {

class GameObject;

class LuaLongPressEvent {
public:
    // A press becomes long once it has lasted longer than this, in seconds.
    static constexpr float kLongPressTime = 0.5f;

    explicit LuaLongPressEvent(GameObject* watched);

    // The watched object; nullptr once destroyed.
    GameObject* go() const;

    std::vector<LuaEvent> longPressBeginEvents;
    std::vector<LuaEvent> longPressEndEvents;
    float touchDownTimeStamp = -1.0f;
    bool longPressed = false;

    // Pointer down on the watched object: the press starts now.
    void OnTouchDown();
    // Pointer up or exit: the press is over.
    void OnTouchUp() { touchDownTimeStamp = -1.0f; }
    bool IsTouchDown() const { return touchDownTimeStamp >= 0.0f; }

private:
    Handle<GameObject> mGo;
};

}  // namespace gs
