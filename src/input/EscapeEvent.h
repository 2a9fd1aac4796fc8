#pragma once
// One back-key handler on the back-key stack: a Lua function called with the
// table it was registered with. bAvalible turns false when it is
// unregistered while lower down; the entry then waits to be dropped when a
// back-key press finds it on top.
#include "scripting/lua/Callback.h"

namespace gs {

using EscapeEventCallBack = lua::Callback<void(lua::LuaRef)>;

struct EscapeEvent {
    bool bAvalible = true;
    lua::LuaRef self;
    EscapeEventCallBack callBack;
};

}  // namespace gs
