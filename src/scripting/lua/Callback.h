#pragma once
// Callback<R(Args...)>: a Lua function as a typed C++ callable.
//
// Calls go through the protected-call helper: a script error goes to the
// state's error sink and the call returns R{} (nothing for void). The
// callback carries the function's identity (FunctionIdentity), so two
// callbacks made from the same Lua function compare equal, which is what
// removing a subscriber relies on. Copying and destroying are safe on any
// thread; calling is main-thread only.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRef.h"
#include "scripting/lua/LuaRuntime.h"
#include "scripting/lua/Stack.h"

namespace gs::lua {

template <class Sig>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;

    // The function at idx; an empty callback for nil or a non-function.
    static Callback FromStack(lua_State* L, int idx) {
        Callback cb;
        if (lua_type(L, idx) != LUA_TFUNCTION) return cb;
        cb.mFn = LuaRef::FromStack(L, idx);
        cb.mId = FunctionIdentity(L, idx);
        return cb;
    }

    // Calls the function; R{} when empty, when the state is gone, when the
    // script fails or returns something that is not an R.
    R operator()(Args... args) const {
        lua_State* L = mFn.State();
        if constexpr (std::is_void_v<R>) {
            if (L) Call(L, mFn, std::forward<Args>(args)...);
        } else {
            if (!L) return R{};
            return CallReturn<R>(L, mFn, std::forward<Args>(args)...).value_or(R{});
        }
    }

    // 0 when empty.
    std::uint32_t Identity() const { return mId; }
    explicit operator bool() const { return !mFn.IsNil(); }
    const LuaRef& Function() const { return mFn; }

    friend bool operator==(const Callback& a, const Callback& b) { return a.mId == b.mId; }

private:
    LuaRef mFn;
    std::uint32_t mId = 0;
};

// Lua functions as Callback<Sig>; nil is the empty callback.
template <class R, class... Args>
struct Stack<Callback<R(Args...)>> {
    using C = Callback<R(Args...)>;
    static bool Is(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) || lua_type(L, idx) == LUA_TFUNCTION;
    }
    static C Get(lua_State* L, int idx) { return C::FromStack(L, idx); }
    static void Push(lua_State* L, const C& c) { c.Function().Push(L); }
    static const char* Expected() { return "function"; }
    static constexpr bool kOptional = true;
};

// Lua functions as std::function<Sig> (through a Callback); nil is empty.
// Pushing a std::function that did not come from Lua is not supported.
template <class R, class... Args>
struct Stack<std::function<R(Args...)>> {
    using F = std::function<R(Args...)>;
    static bool Is(lua_State* L, int idx) { return Stack<Callback<R(Args...)>>::Is(L, idx); }
    static F Get(lua_State* L, int idx) {
        auto cb = Callback<R(Args...)>::FromStack(L, idx);
        if (!cb) return F();
        return F(std::move(cb));
    }
    static void Push(lua_State* L, const F& f) {
        if (auto* cb = f.template target<Callback<R(Args...)>>())
            cb->Function().Push(L);
        else
            lua_pushnil(L);
    }
    static const char* Expected() { return "function"; }
    static constexpr bool kOptional = true;
};

}  // namespace gs::lua
