#pragma once
#include <lua.hpp>

namespace gs {

// The one list of script registrations, run when the Lua environment is made:
// every subsystem's wrap_*.cpp registration function, lowest layer first.
void RegisterScriptSurface(lua_State* L);

}  // namespace gs
