/*
 * Declares the functions that register resource classes with a Lua state.
 */
#pragma once
#include <lua.hpp>

namespace gs {
void RegisterResourceManager(lua_State* L);
void RegisterResourceBehaviour(lua_State* L);
}  // namespace gs
