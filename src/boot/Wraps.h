/*
 * Declares the boot classes' binding functions for RegisterScriptSurface to call.
 */
#pragma once
#include <lua.hpp>

namespace gs {
void RegisterGameBehaviour(lua_State* L);
void RegisterGameManager(lua_State* L);
}  // namespace gs
