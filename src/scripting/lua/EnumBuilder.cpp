/*
 * Builds an enum's Lua table: the metatable converts numbers through __call and refuses new keys
 * through __newindex, while SetEnumValue fills in the named values.
 */
#include "scripting/lua/EnumBuilder.h"

namespace gs::lua::detail {

namespace {
int RefuseNewKey(lua_State* L) {
    // Non-string keys are named by their type: t[1] = 2 reports 'number'.
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
    return luaL_error(L, "cannot add '%s' to enum %s", key, lua_tostring(L, lua_upvalueindex(1)));
}
}  // namespace

void PrepareEnum(lua_State* L, std::string_view name) {
    int fn = lua_gettop(L);
    PushNamespace(L, name);
    int table = lua_gettop(L);
    if (!lua_getmetatable(L, table)) lua_createtable(L, 0, 2);
    lua_pushvalue(L, fn);
    lua_setfield(L, -2, "__call");
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, &RefuseNewKey, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, table);
    lua_settop(L, fn - 1);
}

void SetEnumValue(lua_State* L, std::string_view enumName, const char* key, lua_Integer value) {
    PushNamespace(L, enumName);
    lua_pushstring(L, key);
    lua_pushinteger(L, value);
    // A raw set bypasses __newindex, which would refuse the new key.
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

}  // namespace gs::lua::detail
