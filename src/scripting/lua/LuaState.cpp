/*
 * Opens a Lua state with its libraries and runtime, and closes it on destruction.
 */
#include "scripting/lua/LuaState.h"

#include <new>

#include "scripting/lua/LuaRuntime.h"

namespace gs::lua {

LuaState::LuaState() : mL(luaL_newstate()) {
    if (!mL) throw std::bad_alloc();
    luaL_openlibs(mL);
    InstallRuntime(mL);
}

LuaState::~LuaState() { lua_close(mL); }

}  // namespace gs::lua
