#pragma once
#include <lua.hpp>

namespace gs {
void RegisterGameUtils(lua_State* L);
}  // namespace gs
