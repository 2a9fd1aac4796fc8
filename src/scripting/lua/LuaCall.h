#pragma once
// The one way into Lua from C++. Every call runs protected under a traceback
// message handler; a failure hands the error text (the error value as a
// string, with the traceback) to the state's error sink and returns normally.
// Main thread only.
#include <cassert>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "scripting/lua/LuaRef.h"
#include "scripting/lua/LuaRuntime.h"

namespace gs::lua {

namespace detail {
// Message handler: the error value as text, with a traceback.
int MessageHandler(lua_State* L);
// Calls the function just above the message handler, with the nargs values
// above it. Success: handler and results stay. Failure: handler and error are
// popped, the error is reported.
inline bool ProtectedCall(lua_State* L, int nargs, int nresults);
// Reports the error on top of the stack and pops it and the handler below it.
void ReportCallError(lua_State* L);
bool ReportStackOverflow(lua_State* L);
// True when the stack can grow by n; else reports it.
inline bool EnsureStack(lua_State* L, int n) { return lua_checkstack(L, n) || ReportStackOverflow(L); }

// Call and CallReturn push the handler, the function and their arguments,
// at most kMaxCallArgs + 2 slots, without asking Lua for room: Lua leaves
// LUA_MINSTACK (20) free slots to any C code it calls, and the host's own
// stack starts with as many. A caller that has pushed more than a few values
// of its own (a loop that pushes) makes room first, as for any Lua API call.
inline constexpr int kMaxCallArgs = 8;
static_assert(kMaxCallArgs + 2 <= LUA_MINSTACK / 2, "leave callers half of the guaranteed slots");

inline bool ProtectedCall(lua_State* L, int nargs, int nresults) {
    if (lua_pcall(L, nargs, nresults, -(nargs + 2)) == LUA_OK) return true;
    ReportCallError(L);
    return false;
}
// Reports the error value on top of the stack to the sink and pops it.
void ReportTopError(lua_State* L);
// Reports a result on top of the stack that is not what the caller expected.
void ReportBadResult(lua_State* L, const char* expected);
}  // namespace detail

// Calls the function below its nargs arguments at the top of the stack.
// Success: true, the results (nresults, or all with LUA_MULTRET) replace
// function and arguments. Failure: false, function and arguments are gone.
bool PCall(lua_State* L, int nargs, int nresults);

// Calls fn(args...) and drops its results. False when it failed (reported).
template <class... Args>
bool Call(lua_State* L, const LuaRef& fn, Args&&... args) {
    static_assert(sizeof...(Args) <= detail::kMaxCallArgs, "more arguments than the guaranteed stack holds");
    lua_pushcfunction(L, &detail::MessageHandler);
    fn.Push(L);
    (Stack<std::remove_cvref_t<Args>>::Push(L, std::forward<Args>(args)), ...);
    if (!detail::ProtectedCall(L, static_cast<int>(sizeof...(Args)), 0)) return false;
    lua_pop(L, 1);
    return true;
}

// The host's own per-frame calls skip pushing the message handler each time:
// PinMessageHandler leaves one at the bottom of the main stack (index 1) when
// the environment is made, and CallFromHost uses it. Contract: call it only
// from the host's frame loop, never from inside a Lua call (where index 1 is
// somebody's argument), on a state that PinMessageHandler prepared. Same
// reporting as Call.
void PinMessageHandler(lua_State* L);

// Many calls in a row from one C++ frame can share one message handler:
// PushMessageHandler once, then CallWithHandler for each call with the
// handler's index. The caller has made room (lua_checkstack) for the function
// and its arguments. Same reporting as Call.
inline void PushMessageHandler(lua_State* L) { lua_pushcfunction(L, &detail::MessageHandler); }

template <class... Args>
[[gnu::always_inline]] inline bool CallWithHandler(lua_State* L, int handler, const LuaRef& fn, Args&&... args) {
    fn.Push(L);
    (Stack<std::remove_cvref_t<Args>>::Push(L, std::forward<Args>(args)), ...);
    if (lua_pcall(L, static_cast<int>(sizeof...(Args)), 0, handler) == LUA_OK) return true;
    detail::ReportTopError(L);
    return false;
}

template <class... Args>
bool CallFromHost(lua_State* L, const LuaRef& fn, Args&&... args) {
    static_assert(sizeof...(Args) <= detail::kMaxCallArgs, "more arguments than the guaranteed stack holds");
    assert(lua_tocfunction(L, 1) == &detail::MessageHandler);
    return CallWithHandler(L, 1, fn, std::forward<Args>(args)...);
}

// Calls fn(args...) and converts its first result to R (a number as Lua
// converts one: "12" is 12). nullopt when the call failed or the result is
// not an R (both reported to the sink).
// Always inlined: returned from a call, g++ builds the optional in memory
// with a byte store and reads it back as a word, a stall costing a tenth of
// the whole call; inlined, the value stays in registers.
template <class R, class... Args>
[[gnu::always_inline]] inline std::optional<R> CallReturn(lua_State* L, const LuaRef& fn, Args&&... args) {
    static_assert(!std::is_same_v<R, std::string_view> && !std::is_same_v<R, const char*>,
                  "the text would not outlive the call; use std::string");
    static_assert(sizeof...(Args) <= detail::kMaxCallArgs, "more arguments than the guaranteed stack holds");
    lua_pushcfunction(L, &detail::MessageHandler);
    fn.Push(L);
    (Stack<std::remove_cvref_t<Args>>::Push(L, std::forward<Args>(args)), ...);
    if (!detail::ProtectedCall(L, static_cast<int>(sizeof...(Args)), 1)) return std::nullopt;
    if (std::optional<R> out = detail::ValueAt<R>(L, -1)) {
        lua_pop(L, 2);
        return out;
    }
    detail::ReportBadResult(L, Stack<R>::Expected());
    lua_pop(L, 2);
    return std::nullopt;
}

// Calls fn(args...) and keeps every result. nullopt when the call failed.
template <class... Args>
std::optional<std::vector<LuaRef>> CallResults(lua_State* L, const LuaRef& fn, Args&&... args) {
    if (!detail::EnsureStack(L, static_cast<int>(sizeof...(Args)) + 2)) return std::nullopt;
    int handler = lua_gettop(L) + 1;
    lua_pushcfunction(L, &detail::MessageHandler);
    fn.Push(L);
    (Stack<std::remove_cvref_t<Args>>::Push(L, std::forward<Args>(args)), ...);
    if (!detail::ProtectedCall(L, static_cast<int>(sizeof...(Args)), LUA_MULTRET))
        return std::nullopt;
    std::vector<LuaRef> out;
    int top = lua_gettop(L);
    out.reserve(static_cast<size_t>(top - handler));
    for (int i = handler + 1; i <= top; ++i) out.push_back(LuaRef::FromStack(L, i));
    lua_settop(L, handler - 1);
    return out;
}

// Compiles `source` (text only, never precompiled chunks) under chunkName and
// runs it in the global table. Its return values, or nullopt when it did not
// compile or failed (reported).
std::optional<std::vector<LuaRef>> RunChunk(lua_State* L, std::string_view source,
                                            std::string_view chunkName);
// The same, but a failure's text (with its traceback when the chunk raised)
// goes to `error` instead of the sink, for callers that word it themselves.
std::optional<std::vector<LuaRef>> TryRunChunk(lua_State* L, std::string_view source, std::string_view chunkName,
                                               std::string& error);

// Finds a module's source by name (dots included, as given to require);
// nullopt means "not mine".
using ModuleSearcher = std::function<std::optional<std::string>(std::string_view)>;

// Adds `searcher` to package.searchers right after the preload searcher.
// Its text is compiled (text only) with the module name as chunk name; a
// compile error or an exception thrown by the searcher fails the require with
// a Lua error. On nullopt, require goes on with the other searchers.
void AddSearcher(lua_State* L, ModuleSearcher searcher);

}  // namespace gs::lua
