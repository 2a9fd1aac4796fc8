/*
 * Adds metamethods, static properties and direct component access to bound classes, and resolves
 * the type arguments scripts pass. Static properties live in a getter and a setter table hung on
 * the class table's metatable, and StaticIndex and StaticNewIndex reach them as upvalues.
 * Component access swaps an instance metatable's __index and __newindex for functions that fall
 * back to IndexRest and NewIndexRest. For a type argument, Is accepts or refuses the value, Get
 * resolves an accepted one and Reason words a refusal.
 */
#include "scripting/WrapSupport.h"

#include "engine/core/Component.h"

namespace gs::wrap {

void SetMetamethod(lua_State* L, lua::TypeInfo& info, const char* event) {
    lua::detail::PushMetatable(L, info);
    // The metatable goes below the function, because lua_setfield takes its value from the top.
    lua_insert(L, -2);
    lua_setfield(L, -2, event);
    lua_pop(L, 1);
    lua::detail::ForgetTrivialValueMetatable(L, info);
}

namespace detail {

namespace {

// Class table __index: (t, k) -> static getter, else what indexed it before.
int StaticIndex(lua_State* L) {
    // Lua comes here for keys the class table does not hold itself, so a raw field of the same
    // name would hide a static property.
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
        lua_call(L, 0, 1);
        return 1;
    }
    lua_pop(L, 1);
    switch (lua_type(L, lua_upvalueindex(2))) {
        case LUA_TTABLE:
            // lua_gettable honours metamethods, so a static property of a base class is found
            // through the derived class table.
            lua_pushvalue(L, 2);
            lua_gettable(L, lua_upvalueindex(2));
            return 1;
        case LUA_TFUNCTION:
            lua_pushvalue(L, lua_upvalueindex(2));
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 2);
            lua_call(L, 2, 1);
            return 1;
        default:
            lua_pushnil(L);
            return 1;
    }
}

// Class table __newindex: (t, k, v) -> static setter; a read-only static is
// refused; anything else is stored in the table as usual.
int StaticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0);
        return 0;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
        return luaL_error(L, "cannot set read-only property '%s' of %s", lua_tostring(L, 2),
                          lua_tostring(L, lua_upvalueindex(3)));
    lua_pop(L, 1);
    // The store is raw because lua_settable would find the key missing and enter this function
    // again.
    lua_rawset(L, 1);
    return 0;
}

}  // namespace

// The first property of a class builds both tables and wraps the lookup; later ones find the
// getters under __gs_statics and just add entries. The variable top marks the stack below the
// getter and setter, so the final lua_settop removes them as well.
void StoreStaticProperty(lua_State* L, const char* cls, const char* name, bool hasSetter) {
    int top = lua_gettop(L) - (hasSetter ? 2 : 1);
    int getter = top + 1;
    lua::detail::PushNamespace(L, cls);
    int ct = lua_gettop(L);
    if (!lua_getmetatable(L, ct)) {
        lua_createtable(L, 0, 2);
        lua_pushvalue(L, -1);
        lua_setmetatable(L, ct);
    }
    int mt = lua_gettop(L);
    if (lua_getfield(L, mt, "__gs_statics") != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 4);  // getters
        lua_createtable(L, 0, 2);  // setters
        int sset = lua_gettop(L), sget = sset - 1;
        lua_pushvalue(L, sget);
        lua_getfield(L, mt, "__index");  // keep what indexed the class table before
        lua_pushcclosure(L, &StaticIndex, 2);
        lua_setfield(L, mt, "__index");
        lua_pushvalue(L, sset);
        lua_pushvalue(L, sget);
        lua_pushstring(L, cls);
        lua_pushcclosure(L, &StaticNewIndex, 3);
        lua_setfield(L, mt, "__newindex");
        lua_pushvalue(L, sset);
        lua_setfield(L, mt, "__gs_sset");
        lua_pushvalue(L, sget);
        lua_setfield(L, mt, "__gs_statics");
        lua_pop(L, 1);  // setters; the getters stay on top
    }
    int sget = lua_gettop(L);
    lua_pushvalue(L, getter);
    lua_setfield(L, sget, name);
    if (hasSetter) {
        lua_getfield(L, mt, "__gs_sset");
        lua_pushvalue(L, getter + 1);
        lua_setfield(L, -2, name);
    }
    lua_settop(L, top);
}

// Upvalues of both: class table, getters, setters, class name.
int IndexRest(lua_State* L) { return lua::detail::IndexMember(L, lua_upvalueindex(1), lua_upvalueindex(2)); }

// Upvalue indices refer to the closure that is running, so this must be called directly from a
// function that InstallComponentAccess installed.
int NewIndexRest(lua_State* L) {
    return lua::detail::NewIndexMember(L, lua_upvalueindex(3), lua_upvalueindex(2), lua_upvalueindex(4));
}

// The previous __index and __newindex are replaced, not chained. Ordinary members are still found
// through the class parts, but an indexer installed earlier would be lost.
void InstallComponentAccess(lua_State* L, lua::TypeInfo& info, lua_CFunction index, lua_CFunction newindex) {
    lua::detail::PushMetatable(L, info);
    int mt = lua_gettop(L);
    for (int i = 0; i < 2; ++i) {
        lua::detail::PushClassPart(L, info, "__class");
        lua::detail::PushClassPart(L, info, "__getters");
        lua::detail::PushClassPart(L, info, "__setters");
        lua_pushstring(L, info.name.c_str());
        lua_pushcclosure(L, i == 0 ? index : newindex, 4);
        lua_setfield(L, mt, i == 0 ? "__index" : "__newindex");
    }
    lua_pop(L, 1);
    lua::detail::ForgetTrivialValueMetatable(L, info);
}

}  // namespace detail

bool TypeArg::operator()(const Component& c) const {
    // With a bound class the cast decides, and a class without a cast matches nothing. With a bare
    // name the type name must be equal, so a derived type does not match.
    if (info) return info->fromObject && info->fromObject(const_cast<Component*>(&c)) != nullptr;
    return c.TypeName() == name;
}

// For "ui.Button" the loop reads ui from the globals, then Button from ui. The reads are raw, so
// no static getter or other script code runs during the lookup.
const lua::TypeInfo* ClassByName(lua_State* L, std::string_view name) {
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    std::size_t start = 0;
    while (true) {
        std::size_t dot = name.find('.', start);
        std::string_view part = name.substr(start, dot == std::string_view::npos ? name.npos : dot - start);
        // A missing or non-table value in the middle of the path means no class; the last value is
        // left for ClassTypeAt to judge.
        if (lua_type(L, -1) != LUA_TTABLE) {
            lua_settop(L, top);
            return nullptr;
        }
        lua_pushlstring(L, part.data(), part.size());
        lua_rawget(L, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    const lua::TypeInfo* info = lua::ClassTypeAt(L, -1);
    lua_settop(L, top);
    return info;
}

}  // namespace gs::wrap

namespace gs::lua {

namespace {
const wrap::ScriptType* TypeValue(lua_State* L, int idx) {
    return static_cast<const wrap::ScriptType*>(detail::ToPointer(L, idx, TypeOf<wrap::ScriptType>()));
}
}  // namespace

bool Stack<wrap::TypeArg>::Is(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TSTRING:
            // A name that no class has passes too; Get then leaves info null and keeps the name
            // for comparison.
            return true;
        case LUA_TTABLE: {
            const TypeInfo* info = ClassTypeAt(L, idx);
            return info && info->isObject;
        }
        case LUA_TUSERDATA: {
            const wrap::ScriptType* t = TypeValue(L, idx);
            return t && t->info && t->info->isObject;
        }
        default:
            return false;
    }
}

// Call this after Is has returned true, since a table that is no class would give a null info
// here. For a string, name points into Lua's own buffer and is valid while Lua keeps that string.
wrap::TypeArg Stack<wrap::TypeArg>::Get(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        std::string_view name(s, len);
        return {wrap::ClassByName(L, name), name};
    }
    const TypeInfo* info = lua_type(L, idx) == LUA_TTABLE ? ClassTypeAt(L, idx) : TypeValue(L, idx)->info;
    return {info, info->name};
}

const char* Stack<wrap::TypeArg>::Reason(lua_State* L, int idx) {
    const TypeInfo* info = nullptr;
    if (lua_type(L, idx) == LUA_TTABLE) {
        info = ClassTypeAt(L, idx);
        if (!info) return "table is not a class";
    } else if (const wrap::ScriptType* t = lua_type(L, idx) == LUA_TUSERDATA ? TypeValue(L, idx) : nullptr) {
        // The message stays on the Lua stack, which keeps the returned pointer valid. A type value
        // for "number" gives "number is not an engine object type".
        if (!t->info) return lua_pushfstring(L, "%s is not an engine object type", t->luaType.c_str());
        info = t->info;
    }
    if (info && !info->isObject) return lua_pushfstring(L, "%s is not an engine object type", info->name.c_str());
    return nullptr;
}

}  // namespace gs::lua
