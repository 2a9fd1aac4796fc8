#pragma once
// Helpers shared by the engine and library wrap files of the scripting host:
// metamethods on a bound class, static properties on a class table
// (`Time.deltaTime`, `Vector3.zero`), and the argument kinds "a Lua function"
// and "a type" (a type name, a class table or a System.Type).
#include <string>
#include <string_view>

#include <lua.hpp>

#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/Glue.h"
#include "scripting/lua/TypeInfo.h"

namespace gs {
class Component;
}

namespace gs::wrap {

// Pops the function on top and makes it metamethod `event` ("__add", ...)
// of T's instances. Run after the class's ClassBuilder calls.
void SetMetamethod(lua_State* L, lua::TypeInfo& info, const char* event);

template <class T, class... Fs>
void Metamethod(lua_State* L, const char* event, Fs... fns) {
    std::string name = lua::TypeOf<T>().name + "." + event;
    lua::PushFunction<1>(L, name.c_str(), fns...);
    SetMetamethod(L, lua::TypeOf<T>(), event);
}

namespace detail {
// Pops a getter (and a setter above it, when hasSetter) and stores them as
// the static property `name` of the class table at `cls`.
void StoreStaticProperty(lua_State* L, const char* cls, const char* name, bool hasSetter);
}  // namespace detail

// A property of the class table itself: reading `Cls.name` calls getter(),
// assigning calls setter(value). Without a setter, assigning is an error.
// Run after the class's Base<> calls (they rewire the class table's lookup).
template <class G>
void StaticProperty(lua_State* L, const char* cls, const char* name, G getter) {
    std::string full = std::string(cls) + "." + name;
    lua::PushFunction<1>(L, full.c_str(), getter);
    detail::StoreStaticProperty(L, cls, name, false);
}
template <class G, class S>
void StaticProperty(lua_State* L, const char* cls, const char* name, G getter, S setter) {
    std::string full = std::string(cls) + "." + name;
    lua::PushFunction<1>(L, full.c_str(), getter);
    lua::PushFunction<1, lua::detail::Style::Setter>(L, full.c_str(), setter);
    detail::StoreStaticProperty(L, cls, name, true);
}

namespace detail {
// The rest of __index / __newindex for a class with fast components: class
// table, then getters (or setters), with the runtime's error texts.
int IndexRest(lua_State* L);
int NewIndexRest(lua_State* L);
void InstallComponentAccess(lua_State* L, lua::TypeInfo& info, lua_CFunction index, lua_CFunction newindex);

template <class T, float& (*At)(T&, int)>
struct FastComponents {
    // Component index by the key's one character, or -1.
    static inline signed char slot[128];

    // The component the key at 2 names, or -1.
    static int Slot(lua_State* L) {
        if (lua_type(L, 2) != LUA_TSTRING) return -1;
        size_t len = 0;
        const char* key = lua_tolstring(L, 2, &len);
        auto c = static_cast<unsigned char>(key[0]);
        return len == 1 && c < 128 ? slot[c] : -1;
    }
    static int Index(lua_State* L) {
        int i = Slot(L);
        if (i >= 0)
            if (auto* p = static_cast<T*>(lua::detail::ToPointer(L, 1, lua::TypeOf<T>()))) {
                lua_pushnumber(L, static_cast<lua_Number>(At(*p, i)));
                return 1;
            }
        return IndexRest(L);
    }
    static int NewIndex(lua_State* L) {
        int i = Slot(L);
        if (i >= 0)
            if (auto* p = static_cast<T*>(lua::detail::ToPointer(L, 1, lua::TypeOf<T>()))) {
                if (lua_type(L, 3) != LUA_TNUMBER)
                    return luaL_error(L, "bad value for '%s.%s' (number expected, got %s)",
                                      lua::TypeOf<T>().name.c_str(), lua_tostring(L, 2),
                                      lua::detail::KindName(L, 3));
                At(*p, i) = static_cast<float>(lua_tonumber(L, 3));
                return 0;
            }
        return NewIndexRest(L);
    }
};
}  // namespace detail

// Fast component access for a value class of floats: with names "xyz",
// `v.x` reads and `v.x = 1` writes component 0 (At(v, 0)) without going
// through the property tables. Run after the class's ClassBuilder calls; its
// methods and other properties stay as they were.
template <class T, float& (*At)(T&, int)>
void InstallFastComponents(lua_State* L, const char* names) {
    using F = detail::FastComponents<T, At>;
    for (auto& s : F::slot) s = -1;
    for (int i = 0; names[i]; ++i) F::slot[static_cast<unsigned char>(names[i]) & 127] = static_cast<signed char>(i);
    detail::InstallComponentAccess(L, lua::TypeOf<T>(), &F::Index, &F::NewIndex);
}

// A Lua function argument (by stack index; valid during the call).
struct LuaFunction {
    int index;
};

// Any Lua value argument, nil included (by stack index; valid during the call).
struct LuaValue {
    int index;
};

// A script's name for a type: a bound class, or (for a name that no bound
// class has) the engine type name to compare with Object::TypeName.
struct TypeArg {
    const lua::TypeInfo* info = nullptr;
    std::string_view name;
    // True when `c` is of this type (or derives from it): the predicate of
    // the engine's component lookups.
    bool operator()(const Component& c) const;
    // The component type name to make one by (ComponentRegistry).
    std::string_view TypeName() const { return info ? std::string_view(info->name) : name; }
};

// The bound class a dotted global name leads to, or nullptr.
const lua::TypeInfo* ClassByName(lua_State* L, std::string_view name);

// A System.Type value: a bound class, or a plain Lua type by its name.
struct ScriptType {
    const lua::TypeInfo* info = nullptr;
    std::string luaType;  // "number", "table", ... when info is null
};

}  // namespace gs::wrap

namespace gs::lua {

template <>
struct Stack<wrap::LuaFunction> {
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TFUNCTION; }
    static wrap::LuaFunction Get(lua_State* L, int idx) { return {lua_absindex(L, idx)}; }
    static const char* Expected() { return "function"; }
};

template <>
struct Stack<wrap::LuaValue> {
    static bool Is(lua_State*, int) { return true; }
    static wrap::LuaValue Get(lua_State* L, int idx) { return {lua_absindex(L, idx)}; }
    static const char* Expected() { return "value"; }
    static constexpr bool kOptional = true;
};

// Engine object types: a name, a class table or a System.Type.
template <>
struct Stack<wrap::TypeArg> {
    static bool Is(lua_State* L, int idx);
    static wrap::TypeArg Get(lua_State* L, int idx);
    static const char* Expected() { return "type name or class"; }
    static const char* Reason(lua_State* L, int idx);
};

}  // namespace gs::lua
