#pragma once
#include <lua.hpp>

namespace gs {
// GameEventType, GameEventArgs and GameEventManager.
void RegisterGameEventManager(lua_State* L);
// GameEventBehaviour with its TouchStatus and GameEvent.
void RegisterGameEventBehaviour(lua_State* L);
}  // namespace gs
