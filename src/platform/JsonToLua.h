#pragma once
// Parsed platform replies as the scripts see them: maps become tables with
// string keys, lists become sequences (from 1), null becomes nil, numbers
// stay integers where they are whole, strings and booleans stay as they are.
#include <nlohmann/json.hpp>

#include <lua.hpp>

#include "platform/PlatformText.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

class JsonToLua {
public:
    // Most lists and maps a pushed value may nest: a reply's bound.
    static constexpr int kMaxDepth = PlatformText::kMaxReplyDepth;

    // Pushes value as described above (one value; nil for null). False, with
    // nothing pushed, when it is nested deeper than kMaxDepth or the Lua
    // stack cannot grow far enough.
    static bool Push(lua_State* L, const nlohmann::json& value);

    // The value as a reference held by the shell (empty for null or when it
    // could not be pushed).
    static lua::LuaRef ToRef(lua_State* L, const nlohmann::json& value);
};

}  // namespace gs
