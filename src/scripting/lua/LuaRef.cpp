/*
 * Reads and writes Lua values held from C++ in a registry slot. FromStack takes the slot and ties
 * it to a shared Cell; the other methods push the value from that slot, work on it and restore the
 * stack height. Access that may run a metamethod goes through PCall with GetField or SetField.
 */
#include "scripting/lua/LuaRef.h"

#include <string>

#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRuntime.h"

namespace gs::lua {

namespace {
// (t, k) -> t[k], run protected so that a failing __index cannot escape.
int GetField(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}
// (t, k, v): t[k] = v, protected likewise.
int SetField(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

}  // namespace

LuaRef LuaRef::FromStack(lua_State* L, int idx) {
    LuaRef out;
    if (lua_isnoneornil(L, idx)) return out;
    detail::StateData* data = detail::Data(L);
    if (!data) return out;
    lua_pushvalue(L, idx);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    out.mCell = std::make_shared<Cell>(data->queue, ref);
    out.mQueue = data->queue.get();
    out.mRef = ref;
    return out;
}

LuaRef LuaRef::Global(lua_State* L, std::string_view name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    // A missing global reads as nil and gives an empty ref; the pop below removes both the value
    // and the global table.
    LuaRef out = FromStack(L, -1);
    lua_pop(L, 2);
    return out;
}

int LuaRef::Type() const {
    lua_State* L = State();
    if (!L) return LUA_TNIL;
    Push(L);
    int t = lua_type(L, -1);
    lua_pop(L, 1);
    return t;
}

bool LuaRef::RawEquals(const LuaRef& other) const {
    lua_State* L = State();
    // An empty ref equals only another empty one.
    if (!L) return other.IsNil();
    Push(L);
    other.Push(L);
    bool eq = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return eq;
}

LuaRef LuaRef::Get(std::string_view field) const {
    lua_State* L = State();
    if (!L) return {};
    int top = lua_gettop(L);
    Push(L);
    if (lua_type(L, -1) == LUA_TTABLE && !lua_getmetatable(L, -1)) {
        // plain table: nothing can fail
        lua_pushlstring(L, field.data(), field.size());
        lua_rawget(L, -2);
    } else {
        // Drops the value and, when lua_getmetatable found one, the metatable it pushed, so the
        // protected call starts from the original height.
        lua_settop(L, top);
        lua_pushcfunction(L, &GetField);
        Push(L);
        lua_pushlstring(L, field.data(), field.size());
        if (!PCall(L, 2, 1)) {
            lua_settop(L, top);
            return {};
        }
    }
    LuaRef out = FromStack(L, -1);
    lua_settop(L, top);
    return out;
}

bool LuaRef::SetFromTop(lua_State* L, std::string_view field) const {
    int top = lua_gettop(L);  // the value is at top
    lua_pushcfunction(L, &SetField);
    Push(L);
    lua_pushlstring(L, field.data(), field.size());
    lua_pushvalue(L, top);
    bool ok = PCall(L, 3, 0);
    // Removes the caller's value as well, on success or failure: with the value at index 5, the
    // stack ends at height 4.
    lua_settop(L, top - 1);
    return ok;
}

}  // namespace gs::lua
