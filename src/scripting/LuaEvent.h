#pragma once
// A Lua function bound to a UI event or a long press, with the value the
// script asked to get back. The function is called as
// callBack(luaModule, eventData or nil, data); eventData is a copy of the
// pointer state, so a script may keep it.
#include <optional>

#include "engine/ui/PointerEventData.h"
#include "scripting/lua/Callback.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

using LuaEventCallBack = lua::Callback<void(lua::LuaRef, std::optional<PointerEventData>, lua::LuaRef)>;

struct LuaEvent {
    LuaEventCallBack callBack;
    lua::LuaRef data;
};

}  // namespace gs
