/*
 * Stamps a press's start for the owner's per-frame check to measure against.
 */
#include "scripting/LuaLongPressEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace gs {

LuaLongPressEvent::LuaLongPressEvent(GameObject* watched) : mGo(watched) {}

GameObject* LuaLongPressEvent::go() const { return mGo.Get(); }

// A repeated down restarts the wait: downs at 10.0 and 10.4 turn long after 10.9.
void LuaLongPressEvent::OnTouchDown() { touchDownTimeStamp = Time::realtimeSinceStartup(); }

}  // namespace gs
