/*
 * Turns parsed JSON into Lua values by recursion. A container pushes its table first, then
 * converts each child on top of it and stores it. A failure deep inside makes every level pop what
 * it pushed, so the caller's stack ends as it began.
 */
#include "platform/JsonToLua.h"

namespace gs {

namespace {
// The depth counts the containers already open around v. With a bound of 2, [[1]] passes, while
// the innermost list of [[[1]]] arrives at depth 2 and is refused. Scalars pass at any depth.
bool PushValue(lua_State* L, const nlohmann::json& v, int depth) {
    // Three slots cover a table, a key and a value; each nested call reserves its own.
    if ((v.is_structured() && depth >= JsonToLua::kMaxDepth) || !lua_checkstack(L, 3)) return false;
    switch (v.type()) {
        case nlohmann::json::value_t::object: {
            lua_createtable(L, 0, static_cast<int>(v.size()));
            for (const auto& [key, item] : v.items()) {
                if (item.is_null()) continue;
                lua_pushlstring(L, key.data(), key.size());
                if (!PushValue(L, item, depth + 1)) {
                    // Drops the key and the table; the failed child left nothing.
                    lua_pop(L, 2);
                    return false;
                }
                lua_rawset(L, -3);
            }
            return true;
        }
        case nlohmann::json::value_t::array: {
            lua_createtable(L, static_cast<int>(v.size()), 0);
            lua_Integer i = 0;
            for (const auto& item : v) {
                ++i;
                // The index has already advanced, so later items keep their places: [1,null,3]
                // fills 1 and 3 and leaves a hole at 2.
                if (item.is_null()) continue;
                if (!PushValue(L, item, depth + 1)) {
                    lua_pop(L, 1);
                    return false;
                }
                lua_rawseti(L, -2, i);
            }
            return true;
        }
        case nlohmann::json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            lua_pushlstring(L, s.data(), s.size());
            return true;
        }
        case nlohmann::json::value_t::boolean: lua_pushboolean(L, v.get<bool>()); return true;
        case nlohmann::json::value_t::number_integer:
            lua_pushinteger(L, static_cast<lua_Integer>(v.get<std::int64_t>()));
            return true;
        case nlohmann::json::value_t::number_unsigned: {
            // Above the integer range a whole number can only be a float.
            auto u = v.get<std::uint64_t>();
            // The parser stores non-negative whole numbers as unsigned, so a plain 5 comes through
            // here and stays an integer, while 2^63 becomes a float.
            if (u <= static_cast<std::uint64_t>(LUA_MAXINTEGER))
                lua_pushinteger(L, static_cast<lua_Integer>(u));
            else
                lua_pushnumber(L, static_cast<lua_Number>(u));
            return true;
        }
        case nlohmann::json::value_t::number_float: lua_pushnumber(L, v.get<double>()); return true;
        // A null gets here only as the outermost value, since containers skip theirs.
        default: lua_pushnil(L); return true;
    }
}

}  // namespace

bool JsonToLua::Push(lua_State* L, const nlohmann::json& value) { return PushValue(L, value, 0); }

lua::LuaRef JsonToLua::ToRef(lua_State* L, const nlohmann::json& value) {
    if (!Push(L, value)) return {};
    lua::LuaRef ref = lua::LuaRef::FromStack(L, -1);
    // The reference now holds the value, so the stack copy can go.
    lua_pop(L, 1);
    return ref;
}

}  // namespace gs
