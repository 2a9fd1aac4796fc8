#pragma once
#include <lua.hpp>

namespace gs {
// The effect components as scripts see them (after the engine's classes).
void RegisterTweenBehaviours(lua_State* L);
void RegisterUIButtonEffectBehaviour(lua_State* L);
}  // namespace gs
