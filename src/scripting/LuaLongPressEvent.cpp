#include "scripting/LuaLongPressEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace gs {

LuaLongPressEvent::LuaLongPressEvent(GameObject* watched) {
    if (watched) mGo = watched->weak_from_this();
}

GameObject* LuaLongPressEvent::go() const {
    auto p = mGo.lock();
    return p && !p->IsDestroyed() ? static_cast<GameObject*>(p.get()) : nullptr;
}

void LuaLongPressEvent::OnTouchDown() { touchDownTimeStamp = Time::realtimeSinceStartup(); }

}  // namespace gs
