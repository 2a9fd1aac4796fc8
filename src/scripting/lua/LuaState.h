#pragma once
// Owner of one Lua state with the standard libraries and the binding runtime
// installed. Closing it marks every LuaRef made in it dead (they then push
// nil and release nothing).
#include <lua.hpp>

namespace gs::lua {

class LuaState {
public:
    // A fresh state: standard libraries opened, runtime installed.
    // Throws std::bad_alloc when Lua cannot allocate its state.
    LuaState();
    ~LuaState();

    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* get() const { return mL; }
    operator lua_State*() const { return mL; }

private:
    lua_State* mL;
};

}  // namespace gs::lua
