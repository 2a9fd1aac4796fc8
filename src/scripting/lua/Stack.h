#pragma once
// Stack<T>: how a C++ type crosses the Lua stack.
//
//   static bool Is(L, idx)        - the value at idx converts to T. Never raises,
//                                   never allocates: glue checks every argument
//                                   before it makes any C++ object.
//   static T Get(L, idx)          - the conversion; only after Is() said yes.
//   static void Push(L, value)    - pushes exactly one value.
//   static const char* Expected() - the kind named in "X expected, got Y".
//   static const char* Reason(L, idx) (optional) - a better complaint than
//                                   "expected/got" for a value of the right
//                                   Lua type (a fraction where an integer is
//                                   wanted, a destroyed object); may push it.
//   static constexpr bool kOptional (optional) - may be left out at the end.
//
// Conventions: integers are Lua integers (64-bit; narrower C++ integers take
// any value that fits their width, signed or unsigned, and wrap like a C++
// conversion); floats are Lua numbers; strings and byte arrays are Lua strings
// (binary-safe; numbers are accepted as text, as Lua itself does); enums are
// numbers; bound classes are userdata; nil is the absent value for pointers,
// shared_ptr, optional, LuaRef, callbacks, and the empty vector or map.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "scripting/lua/LuaRef.h"
#include "scripting/lua/TypeInfo.h"
#include "scripting/lua/Userdata.h"

namespace gs::lua {

// Bound classes: userdata (see Userdata.h). Get gives a reference to the
// object inside; a by-value parameter copies it.
template <class T>
struct Stack {
    static_assert(std::is_class_v<T>, "no Stack<T> conversion for this type");

    static constexpr bool kUserdata = true;

    static bool Is(lua_State* L, int idx) { return detail::ToPointer(L, idx, TypeOf<T>()) != nullptr; }
    static T& Get(lua_State* L, int idx) {
        return *static_cast<T*>(detail::ToCheckedPointer(L, idx, TypeOf<T>()));
    }
    static void Push(lua_State* L, const T& v) {
        if constexpr (std::is_base_of_v<gs::Object, T>) {
            T* p = const_cast<T*>(&v);
            detail::PushHandle(L, p, TypeOf<T>(), p);
        } else {
            detail::PushValue<T>(L, v);
        }
    }
    static void Push(lua_State* L, T&& v)
        requires(!std::is_base_of_v<gs::Object, T>)
    {
        detail::PushValue<T>(L, std::move(v));
    }
    static const char* Expected() { return TypeOf<T>().name.c_str(); }
    static const char* Reason(lua_State* L, int idx) {
        detail::UdHeader* h = detail::ToHeader(L, idx);
        if (h && !detail::IsAlive(h)) {
            return h->kind == detail::UdKind::Handle
                       ? lua_pushfstring(L, "%s has been destroyed", h->type->name.c_str())
                       : lua_pushfstring(L, "%s has been collected", h->type->name.c_str());
        }
        return nullptr;
    }
};

// A bound object lent to Lua by reference (push only): a non-owning
// userdata of object that keeps the value at absolute stack index owner
// (the holder of the object's storage, PushHolder) alive as long as it is
// reachable. Nothing is copied and nothing needs finalising per object.
template <class T>
struct Lent {
    T& object;
    int owner;
};
template <class T>
struct Stack<Lent<T>> {
    static void Push(lua_State* L, const Lent<T>& lent) { detail::PushRaw(L, &lent.object, TypeOf<T>(), lent.owner); }
};

// Pointers to bound classes: nil is nullptr, and so is a destroyed object.
template <class T>
    requires std::is_class_v<T>
struct Stack<T*> {
    using U = std::remove_const_t<T>;
    static bool Is(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return true;
        detail::UdHeader* h = detail::ToHeader(L, idx);
        if (!h) return false;
        if (!detail::IsAlive(h)) return true;
        return detail::ToPointer(L, idx, TypeOf<U>()) != nullptr;
    }
    static T* Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return nullptr;
        return static_cast<T*>(detail::ToPointer(L, idx, TypeOf<U>()));
    }
    static void Push(lua_State* L, T* p) {
        U* q = const_cast<U*>(p);
        if constexpr (std::is_base_of_v<gs::Object, U>)
            detail::PushHandle(L, q, TypeOf<U>(), q);
        else
            detail::PushRaw(L, q, TypeOf<U>());
    }
    static const char* Expected() { return TypeOf<U>().name.c_str(); }
    static constexpr bool kOptional = true;
};

// Shared ownership: engine objects as handles; other classes co-owned by the
// userdata. A Lua-owned value cannot be handed out as a shared_ptr.
template <class T>
struct Stack<std::shared_ptr<T>> {
    using U = std::remove_const_t<T>;
    static bool Is(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return true;
        detail::UdHeader* h = detail::ToHeader(L, idx);
        if (!h) return false;
        if (!detail::IsAlive(h)) return true;
        return (h->kind == detail::UdKind::Shared || h->kind == detail::UdKind::Handle) &&
               detail::ToPointer(L, idx, TypeOf<U>()) != nullptr;
    }
    static std::shared_ptr<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        auto* p = static_cast<T*>(detail::ToPointer(L, idx, TypeOf<U>()));
        if (!p) return {};
        std::shared_ptr<void> owner = detail::OwnerOf(detail::ToHeader(L, idx));
        if (!owner) return {};
        return std::shared_ptr<T>(owner, p);
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& p) {
        U* q = const_cast<U*>(p.get());
        if constexpr (std::is_base_of_v<gs::Object, U>)
            detail::PushHandle(L, q, TypeOf<U>(), q);
        else
            detail::PushShared(L, std::const_pointer_cast<U>(p), q, TypeOf<U>());
    }
    static const char* Expected() { return TypeOf<U>().name.c_str(); }
    static constexpr bool kOptional = true;
};

// A weak reference to an engine object (a template's reference field): the
// object, or nil once it is gone.
template <class T>
    requires std::is_base_of_v<gs::Object, T>
struct Stack<std::weak_ptr<T>> {
    static bool Is(lua_State* L, int idx) { return Stack<std::shared_ptr<T>>::Is(L, idx); }
    static std::weak_ptr<T> Get(lua_State* L, int idx) { return Stack<std::shared_ptr<T>>::Get(L, idx); }
    static void Push(lua_State* L, const std::weak_ptr<T>& p) { Stack<std::shared_ptr<T>>::Push(L, p.lock()); }
    static const char* Expected() { return Stack<std::shared_ptr<T>>::Expected(); }
    static constexpr bool kOptional = true;
};

template <class T>
struct Stack<std::unique_ptr<T>> {
    static void Push(lua_State* L, std::unique_ptr<T>&& p) {
        Stack<std::shared_ptr<T>>::Push(L, std::shared_ptr<T>(std::move(p)));
    }
};

template <>
struct Stack<bool> {
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
    static bool Get(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static const char* Expected() { return "boolean"; }
};

namespace detail {
// Integer v fits an N-bit integer when read as either signed or unsigned.
template <class T>
bool FitsWidth(lua_Integer v) {
    if constexpr (sizeof(T) >= sizeof(lua_Integer)) {
        return true;
    } else {
        using S = std::make_signed_t<T>;
        using W = std::make_unsigned_t<T>;
        return v >= static_cast<lua_Integer>(std::numeric_limits<S>::min()) &&
               v <= static_cast<lua_Integer>(std::numeric_limits<W>::max());
    }
}
// The check and the conversion of an integer in one read: true when the
// value at idx is a number with an integer value that fits T, stored in out.
template <class T>
bool ToInteger(lua_State* L, int idx, T& out) {
    if (lua_type(L, idx) != LUA_TNUMBER) return false;
    int ok = 0;
    const lua_Integer v = lua_tointegerx(L, idx, &ok);
    out = static_cast<T>(v);
    return ok && FitsWidth<T>(v);
}
template <class T>
bool IsIntegerArg(lua_State* L, int idx) {
    T ignored;
    return ToInteger(L, idx, ignored);
}
template <class T>
const char* IntegerReason(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER) return nullptr;
    int ok = 0;
    lua_tointegerx(L, idx, &ok);
    return ok ? "number out of range" : "number has no integer representation";
}
}  // namespace detail

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Stack<T> {
    static bool Is(lua_State* L, int idx) { return detail::IsIntegerArg<T>(L, idx); }
    static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tointeger(L, idx)); }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static const char* Expected() { return "number"; }
    static const char* Reason(lua_State* L, int idx) { return detail::IntegerReason<T>(L, idx); }
};

template <std::floating_point T>
struct Stack<T> {
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    static T Get(lua_State* L, int idx) { return static_cast<T>(lua_tonumber(L, idx)); }
    static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static const char* Expected() { return "number"; }
};

// Enums are plain numbers on the Lua side.
template <class T>
    requires std::is_enum_v<T>
struct Stack<T> {
    using U = std::underlying_type_t<T>;
    static bool Is(lua_State* L, int idx) { return detail::IsIntegerArg<U>(L, idx); }
    static T Get(lua_State* L, int idx) { return static_cast<T>(static_cast<U>(lua_tointeger(L, idx))); }
    static void Push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(static_cast<U>(v))); }
    static const char* Expected() { return "number"; }
    static const char* Reason(lua_State* L, int idx) { return detail::IntegerReason<U>(L, idx); }
};

namespace detail {
inline bool IsText(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    return t == LUA_TSTRING || t == LUA_TNUMBER;
}
}  // namespace detail

// A view into the Lua string; valid while that value stays on the stack
// (the whole glue call, for an argument).
template <>
struct Stack<std::string_view> {
    static bool Is(lua_State* L, int idx) { return detail::IsText(L, idx); }
    static bool IsExact(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string_view Get(lua_State* L, int idx) {
        size_t len = 0;
        const char* p = lua_tolstring(L, idx, &len);
        return std::string_view(p, len);
    }
    static void Push(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }
    static const char* Expected() { return "string"; }
};

// An owned copy of the Lua string (or number, as text).
template <>
struct Stack<std::string> : Stack<std::string_view> {
    static std::string Get(lua_State* L, int idx) { return std::string(Stack<std::string_view>::Get(L, idx)); }
    static void Push(lua_State* L, const std::string& s) { Stack<std::string_view>::Push(L, s); }
};

template <>
struct Stack<const char*> {
    static bool Is(lua_State* L, int idx) { return detail::IsText(L, idx); }
    static bool IsExact(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static const char* Get(lua_State* L, int idx) { return lua_tostring(L, idx); }
    static void Push(lua_State* L, const char* s) {
        if (s)
            lua_pushstring(L, s);
        else
            lua_pushnil(L);
    }
    static const char* Expected() { return "string"; }
};
template <>
struct Stack<char*> : Stack<const char*> {};
template <std::size_t N>
struct Stack<char[N]> {
    static void Push(lua_State* L, const char* s) { lua_pushstring(L, s); }
};

// Byte arrays are Lua strings.
template <class B>
    requires(std::is_same_v<B, std::uint8_t> || std::is_same_v<B, std::byte>)
struct Stack<std::vector<B>> {
    static bool Is(lua_State* L, int idx) { return detail::IsText(L, idx) || lua_isnoneornil(L, idx); }
    static std::vector<B> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        size_t len = 0;
        const char* p = lua_tolstring(L, idx, &len);
        std::vector<B> out(len);
        if (len) std::memcpy(out.data(), p, len);
        return out;
    }
    static void Push(lua_State* L, const std::vector<B>& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
    static const char* Expected() { return "string"; }
};

template <>
struct Stack<std::nullptr_t> {
    static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx); }
    static std::nullptr_t Get(lua_State*, int) { return nullptr; }
    static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
    static const char* Expected() { return "nil"; }
    static constexpr bool kOptional = true;
};

template <class T>
struct Stack<std::optional<T>> {
    static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || Stack<T>::Is(L, idx); }
    static bool IsExact(lua_State* L, int idx) {
        if constexpr (requires { Stack<T>::IsExact(L, idx); })
            return lua_isnoneornil(L, idx) || Stack<T>::IsExact(L, idx);
        else
            return Is(L, idx);
    }
    static std::optional<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return std::optional<T>(Stack<T>::Get(L, idx));
    }
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v)
            Stack<T>::Push(L, *v);
        else
            lua_pushnil(L);
    }
    static const char* Expected() { return Stack<T>::Expected(); }
    static const char* Reason(lua_State* L, int idx) {
        if constexpr (requires { Stack<T>::Reason(L, idx); })
            return Stack<T>::Reason(L, idx);
        else
            return nullptr;
    }
    static constexpr bool kOptional = true;
};

// Any value; nil gives an empty ref.
template <>
struct Stack<LuaRef> {
    static bool Is(lua_State*, int) { return true; }
    static LuaRef Get(lua_State* L, int idx) { return LuaRef::FromStack(L, idx); }
    static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
    static const char* Expected() { return "value"; }
    static constexpr bool kOptional = true;
};

namespace detail {
template <class T>
constexpr void CheckContainerElement() {
    static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                  "views into Lua strings cannot outlive the conversion; use std::string");
}
}  // namespace detail

// Sequences: tables 1..#t; nil is the empty vector.
template <class T>
struct Stack<std::vector<T>> {
    static bool Is(lua_State* L, int idx) { return FirstBad(L, idx) == 0; }
    static std::vector<T> Get(lua_State* L, int idx) {
        detail::CheckContainerElement<T>();
        std::vector<T> out;
        if (lua_isnoneornil(L, idx)) return out;
        idx = lua_absindex(L, idx);
        auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        out.reserve(static_cast<size_t>(n));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, i);
            out.push_back(Stack<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        lua_Integer i = 0;
        for (const T& e : v) {
            Stack<T>::Push(L, e);
            lua_rawseti(L, -2, ++i);
        }
    }
    static const char* Expected() { return "table"; }
    static const char* Reason(lua_State* L, int idx) {
        lua_Integer bad = FirstBad(L, idx);
        if (bad <= 0) return nullptr;
        lua_rawgeti(L, idx, bad);
        const char* got = detail::KindName(L, -1);
        return lua_pushfstring(L, "element %I: %s expected, got %s", static_cast<LUAI_UACINT>(bad),
                               Stack<T>::Expected(), got);
    }
    static constexpr bool kOptional = true;

private:
    // 0: converts; -1: not a table; n: element n does not convert.
    static lua_Integer FirstBad(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return 0;
        if (lua_type(L, idx) != LUA_TTABLE) return -1;
        idx = lua_absindex(L, idx);
        auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, i);
            bool ok = Stack<T>::Is(L, -1);
            lua_pop(L, 1);
            if (!ok) return i;
        }
        return 0;
    }
};

// Dictionaries: every key and value of the table must convert; nil is empty.
template <class K, class V, class C, class A>
struct Stack<std::map<K, V, C, A>> {
    using Map = std::map<K, V, C, A>;
    static bool Is(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return true;
        if (lua_type(L, idx) != LUA_TTABLE) return false;
        idx = lua_absindex(L, idx);
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            lua_pushvalue(L, -2);  // converting the key in place would upset lua_next
            bool ok = Stack<K>::Is(L, -1) && Stack<V>::Is(L, -2);
            lua_pop(L, 2);
            if (!ok) {
                lua_pop(L, 1);
                return false;
            }
        }
        return true;
    }
    static Map Get(lua_State* L, int idx) {
        detail::CheckContainerElement<K>();
        detail::CheckContainerElement<V>();
        Map out;
        if (lua_isnoneornil(L, idx)) return out;
        idx = lua_absindex(L, idx);
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            lua_pushvalue(L, -2);
            out.insert_or_assign(Stack<K>::Get(L, -1), Stack<V>::Get(L, -2));
            lua_pop(L, 2);
        }
        return out;
    }
    static void Push(lua_State* L, const Map& m) {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            Stack<K>::Push(L, k);
            Stack<V>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
    static const char* Expected() { return "table"; }
    static constexpr bool kOptional = true;
};

namespace detail {
// A call's result at idx as a T, or nullopt when it is not one. Numbers
// convert as Lua's own conversions do (lua_tointegerx, lua_tonumberx): a
// numeric string counts, as for the standard library's arguments, and an
// integer must fit T. Everything else as Stack<T>::Is. (Arguments of bound
// functions stay strict: there the type tells overloads apart.)
template <class T>
std::optional<T> ValueAt(lua_State* L, int idx) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        int ok = 0;
        const lua_Integer v = lua_tointegerx(L, idx, &ok);
        if (ok && FitsWidth<T>(v)) return static_cast<T>(v);
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<T>) {
        int ok = 0;
        const lua_Number v = lua_tonumberx(L, idx, &ok);
        if (ok) return static_cast<T>(v);
        return std::nullopt;
    } else {
        if (Stack<T>::Is(L, idx)) return Stack<T>::Get(L, idx);
        return std::nullopt;
    }
}
}  // namespace detail

// Free helpers for glue and host code.
template <class T>
void Push(lua_State* L, T&& v) {
    Stack<std::remove_cvref_t<T>>::Push(L, std::forward<T>(v));
}
template <class T>
bool Is(lua_State* L, int idx) {
    return Stack<T>::Is(L, idx);
}

// LuaRef's templated members need the conversions above.
template <class V>
bool LuaRef::Set(std::string_view field, V&& v) const {
    lua_State* L = State();
    if (!L) return false;
    Stack<std::remove_cvref_t<V>>::Push(L, std::forward<V>(v));
    return SetFromTop(L, field);
}

template <class T>
std::optional<T> LuaRef::As() const {
    detail::CheckContainerElement<T>();
    lua_State* L = State();
    if (!L) return std::nullopt;
    Push(L);
    std::optional<T> out;
    if (Stack<T>::Is(L, -1)) out.emplace(Stack<T>::Get(L, -1));
    lua_pop(L, 1);
    return out;
}

}  // namespace gs::lua
