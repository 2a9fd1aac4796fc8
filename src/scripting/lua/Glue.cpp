/*
 * Turns refused arguments, wrong argument counts and C++ exceptions into Lua errors. The templates
 * check a call first and come here when nothing fits; after a caught exception, HasOwnText decides
 * whether its text is raised alone or behind the operation's name. The raisers do not return,
 * since luaL_error unwinds the stack, so callers must hold nothing that needs destroying.
 */
#include "scripting/lua/Glue.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gs::lua::detail {

const char* OpName(lua_State* L, const char* op) {
    if (op) return op;
    // A direct getter has no closure of its own and must pass op, since upvalue 2 would belong to
    // the function that called it.
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    return name ? name : "?";
}

int RaiseArgError(lua_State* L, int stackIdx, int shown, Style style, const char* expected,
                  const char* reason, const char* named) {
    const char* op = OpName(L, named);
    if (style == Style::Element) {
        // The converted key stays on the stack, which keeps its text valid while the message is
        // formatted.
        const char* key = luaL_tolstring(L, 2, nullptr);
        if (reason) return luaL_error(L, "bad value for '%s[%s]' (%s)", op, key, reason);
        return luaL_error(L, "bad value for '%s[%s]' (%s expected, got %s)", op, key, expected, KindName(L, stackIdx));
    }
    if (style == Style::Setter) {
        if (reason) return luaL_error(L, "bad value for '%s' (%s)", op, reason);
        return luaL_error(L, "bad value for '%s' (%s expected, got %s)", op, expected, KindName(L, stackIdx));
    }
    if (reason) return luaL_error(L, "bad argument #%d to '%s' (%s)", shown, op, reason);
    return luaL_error(L, "bad argument #%d to '%s' (%s expected, got %s)", shown, op, expected,
                      KindName(L, stackIdx));
}

int RaiseArityError(lua_State* L, int got, const int* counts, int ncounts, const char* op) {
    // counts holds (min, max) pairs; list every accepted count once, in order
    bool accepted[64] = {};
    int highest = -1;
    for (int i = 0; i + 1 < ncounts; i += 2)
        for (int c = counts[i]; c <= counts[i + 1] && c < 64; ++c) {
            accepted[c] = true;
            if (c > highest) highest = c;
        }
    char text[256] = {};
    int used = 0;
    int listed = 0, total = 0;
    // Overloads taking (0, 0) and (2, 3) give a total of 3 and the text "0, 2 or 3".
    for (int c = 0; c <= highest; ++c) total += accepted[c];
    for (int c = 0; c <= highest && used < 200; ++c) {
        if (!accepted[c]) continue;
        ++listed;
        const char* sep = listed == 1 ? "" : (listed == total ? " or " : ", ");
        used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%s%d", sep, c);
    }
    return luaL_error(L, "wrong number of arguments to '%s' (%s expected, got %d)", OpName(L, op), text, got);
}

int RaiseFailure(lua_State* L, const char* what, const char* op) {
    return luaL_error(L, "%s: %s", OpName(L, op), what);
}

// Going through "%s" keeps percent signs in the text from being read as formats.
int RaiseOwnText(lua_State* L, const char* what) { return luaL_error(L, "%s", what); }

namespace {
// Registered at start-up, on the main thread, before any script runs.
std::vector<OwnTextTest>& OwnTextTypes() {
    static std::vector<OwnTextTest> tests;
    return tests;
}
}  // namespace

void AddOwnTextType(OwnTextTest test) {
    auto& tests = OwnTextTypes();
    // Registering the same test again adds no second entry.
    if (std::find(tests.begin(), tests.end(), test) == tests.end()) tests.push_back(test);
}

bool HasOwnText(const std::exception& e) {
    for (auto test : OwnTextTypes())
        if (test(e)) return true;
    return false;
}

}  // namespace gs::lua::detail
