#pragma once
// A gesture subscriber: a Lua function called with the table it was
// subscribed with and the event's arguments. Its identity is the function's
// (the same function always gives the same one), which unsubscribing uses.
#include "input/GameEventArgs.h"
#include "scripting/lua/Callback.h"

namespace gs {

using GameEventCallBack = lua::Callback<void(lua::LuaRef, GameEventArgs)>;

}  // namespace gs
