#pragma once
// Script registrations of the shell's basics (run from boot/ScriptSurface.cpp).
#include <lua.hpp>

namespace gs {
void RegisterLogManager(lua_State* L);
void RegisterCommon(lua_State* L);
}  // namespace gs
