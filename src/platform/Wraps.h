#pragma once
// Script registrations of the platform services (run from boot/ScriptSurface.cpp).
#include <lua.hpp>

namespace gs {
// PlatformType, PlatformManager (every public member by its name) and the
// PlatformBehaviour component with its callbacks.
void RegisterPlatform(lua_State* L);
}  // namespace gs
