/*
 * Runs Lua functions and source text in protected mode, turns error values into text with a
 * traceback, and plugs a C++ source provider into require. The message handler must sit on the
 * stack below the function it serves, so much of the code tracks slot positions and restores the
 * stack height afterwards. RunChunk wraps TryRunChunk and sends its error text to the sink.
 * AddSearcher stores the provider in a userdata, which Searcher reads back as its upvalue when
 * require calls it.
 */
#include "scripting/lua/LuaCall.h"

#include <cstring>
#include <new>

namespace gs::lua {

namespace detail {

int MessageHandler(lua_State* L) {
    // Numbers convert as well as strings, so error(12) yields "12"; a table or nil gives null and
    // takes the branch below.
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            msg = lua_tostring(L, -1);
        else
            msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler out of the traceback.
    luaL_traceback(L, L, msg, 1);
    return 1;
}

void ReportCallError(lua_State* L) {
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    // Copied before the pop, since Lua may collect the string once it is off the stack.
    std::string message = text ? std::string(text, len) : std::string("(error object is not a string)");
    lua_pop(L, 2);
    ReportError(L, message);
}

void ReportTopError(lua_State* L) {
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    std::string message = text ? std::string(text, len) : std::string("(error object is not a string)");
    // Pops only the error: the handler stays in place for the caller's next call.
    lua_pop(L, 1);
    ReportError(L, message);
}

void ReportBadResult(lua_State* L, const char* expected) {
    ReportError(L, std::string("bad result (") + expected + " expected, got " + luaL_typename(L, -1) + ")");
}

bool ReportStackOverflow(lua_State* L) {
    ReportError(L, "stack overflow (cannot call into Lua)");
    return false;
}

}  // namespace detail

void PinMessageHandler(lua_State* L) {
    // Index 1 is free only on an empty stack, so with anything already there this does nothing.
    if (lua_gettop(L) == 0) lua_pushcfunction(L, &detail::MessageHandler);
}

bool PCall(lua_State* L, int nargs, int nresults) {
    if (!detail::EnsureStack(L, 1)) {
        lua_pop(L, nargs + 1);
        return false;
    }
    int handler = lua_gettop(L) - nargs;  // the function's slot
    lua_pushcfunction(L, &detail::MessageHandler);
    // With top 5 and nargs 2 the function is at 3; the handler takes slot 3 and the function moves
    // to 4, the layout ProtectedCall expects.
    lua_insert(L, handler);
    if (!detail::ProtectedCall(L, nargs, nresults)) return false;
    // Removing the handler shifts the results down to where the function was.
    lua_remove(L, handler);
    return true;
}

std::optional<std::vector<LuaRef>> TryRunChunk(lua_State* L, std::string_view source, std::string_view chunkName,
                                               std::string& error) {
    std::string name(chunkName);
    int top = lua_gettop(L);
    auto fail = [&] {
        size_t len = 0;
        const char* text = lua_tolstring(L, -1, &len);
        error = text ? std::string(text, len) : std::string("(error object is not a string)");
        lua_settop(L, top);
        return std::nullopt;
    };
    if (!detail::EnsureStack(L, 2)) {
        error = "stack overflow (cannot call into Lua)";
        return std::nullopt;
    }
    lua_pushcfunction(L, &detail::MessageHandler);
    if (luaL_loadbufferx(L, source.data(), source.size(), name.c_str(), "t") != LUA_OK) return fail();
    if (lua_pcall(L, 0, LUA_MULTRET, top + 1) != LUA_OK) return fail();
    std::vector<LuaRef> out;
    // The handler is at top + 1, so results start one above it: with top 3 and two results,
    // indices 5 and 6 are collected.
    for (int i = top + 2; i <= lua_gettop(L); ++i) out.push_back(LuaRef::FromStack(L, i));
    lua_settop(L, top);
    return out;
}

std::optional<std::vector<LuaRef>> RunChunk(lua_State* L, std::string_view source,
                                            std::string_view chunkName) {
    std::string error;
    auto out = TryRunChunk(L, source, chunkName, error);
    if (!out) ReportError(L, error);
    return out;
}

namespace {

int SearcherGc(lua_State* L) {
    // Runs the destructor only; Lua frees the memory block itself.
    static_cast<ModuleSearcher*>(lua_touserdata(L, 1))->~ModuleSearcher();
    return 0;
}

// Does the searching with C++ objects alive; returns the number of results
// pushed, or -1 with an error message pushed. Nothing of C++ outlives it, so
// the caller may raise.
int SearchModule(lua_State* L, const ModuleSearcher& searcher, const char* name, size_t len) {
    // Holds the exception text after the catch block ends; zero filling and the size - 1 limit
    // keep it terminated, cutting at 511 characters.
    char failure[512] = {};
    std::optional<std::string> text;
    try {
        text = searcher(std::string_view(name, len));
    } catch (const std::exception& e) {
        std::strncpy(failure, e.what(), sizeof failure - 1);
    } catch (...) {
        std::strncpy(failure, "unknown exception", sizeof failure - 1);
    }
    if (failure[0]) {
        lua_pushfstring(L, "error loading module '%s': %s", name, failure);
        return -1;
    }
    if (!text) {
        lua_pushfstring(L, "no module '%s' in the custom loader", name);
        // A string result instead of a loader tells require to try the next searcher.
        return 1;
    }
    if (luaL_loadbufferx(L, text->data(), text->size(), name, "t") != LUA_OK) {
        lua_pushfstring(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
        return -1;
    }
    lua_pushstring(L, name);  // the loader's data, as the file searcher gives its path
    return 2;
}

int Searcher(lua_State* L) {
    size_t len = 0;
    const char* name = luaL_checklstring(L, 1, &len);
    auto* searcher = static_cast<ModuleSearcher*>(lua_touserdata(L, lua_upvalueindex(1)));
    int n = SearchModule(L, *searcher, name, len);
    if (n < 0) return lua_error(L);
    return n;
}

}  // namespace

void AddSearcher(lua_State* L, ModuleSearcher searcher) {
    int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_type(L, -1) != LUA_TTABLE || lua_getfield(L, -1, "searchers") != LUA_TTABLE) {
        lua_settop(L, top);
        ReportError(L, "cannot add a module searcher: package.searchers is missing");
        return;
    }
    int searchers = lua_gettop(L);
    void* mem = lua_newuserdatauv(L, sizeof(ModuleSearcher), 0);
    new (mem) ModuleSearcher(std::move(searcher));
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &SearcherGc);
    // Must be set before lua_setmetatable, because Lua marks an object for finalization only if
    // __gc is present at that moment.
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &Searcher, 1);
    // shift entries 2..n up by one, then put ours at 2
    auto n = static_cast<lua_Integer>(lua_rawlen(L, searchers));
    lua_Integer at = n >= 1 ? 2 : 1;
    // Goes downward so no entry is overwritten before it is moved: with n = 4, 4 goes to 5, 3 to
    // 4, 2 to 3, and slot 2 is free. With n = 0 nothing moves and slot 1 is used.
    for (lua_Integer i = n; i >= at; --i) {
        lua_rawgeti(L, searchers, i);
        lua_rawseti(L, searchers, i + 1);
    }
    lua_rawseti(L, searchers, at);
    lua_settop(L, top);
}

}  // namespace gs::lua
