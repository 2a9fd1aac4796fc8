#pragma once
// The game scripts' sound manager, the global table "SoundManager": the
// sound components find it and its functions here and call them as methods
// of the table, with a scene object.
#include <string_view>

#include "scripting/lua/LuaRef.h"

namespace gs {

class GameObject;

class SoundManagerScript {
public:
    // The table, or an empty reference when there is no Lua environment yet
    // or no such table.
    static lua::LuaRef Table();
    // table[name] when it is a function, else an empty reference.
    static lua::LuaRef Function(const lua::LuaRef& table, std::string_view name);
    // fn(table, go); nothing when either is empty. Script errors go to the
    // environment's error sink.
    static void Call(const lua::LuaRef& fn, const lua::LuaRef& table, GameObject* go);
};

}  // namespace gs
