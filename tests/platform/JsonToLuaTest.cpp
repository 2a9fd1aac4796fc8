/*
 * Checks the two steps that turn a reply body into Lua data: parsing, which accepts nothing but a
 * complete object of bounded depth, and conversion into a table that a Lua chunk then inspects.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/JsonToLua.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaState.h"

namespace {

using gs::JsonToLua;
using gs::PlatformText;

// The object itself is one level, so Nested(3) is {"a":[[]]}. depth must be at least 1, since
// depth - 1 becomes an unsigned length.
std::string Nested(int depth) { return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; }

TEST(JsonToLuaTest, OnlyObjectsWithinTheDepthBoundAreReplies) {
    for (const char* body : {"", "[]", "[{}]", "1", "\"x\"", "null", "not json", "{", "{\"a\":1} trailing"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(PlatformText::ParseObject(body));
    }
    EXPECT_TRUE(PlatformText::ParseObject("{}"));
    EXPECT_TRUE(PlatformText::ParseObject(Nested(PlatformText::kMaxReplyDepth)));
    EXPECT_FALSE(PlatformText::ParseObject(Nested(PlatformText::kMaxReplyDepth + 1)));
    EXPECT_FALSE(PlatformText::ParseObject(Nested(100000)));
}

TEST(JsonToLuaTest, RepliesBecomeTables) {
    gs::lua::LuaState state;
    lua_State* L = state.get();
    // The big value is 2^64 - 1, too large for Lua's signed 64-bit integer, hence a float.
    auto reply = PlatformText::ParseObject(R"({"s":"t\u00e9","i":5,"neg":-3,"big":18446744073709551615,"f":1.5,
        "b":false,"n":null,"l":[1,null,"3"],"m":{"k":{"deep":[true]}},"e":[],"o":{}})");
    ASSERT_TRUE(reply);
    int top = lua_gettop(L);
    gs::lua::LuaRef t = JsonToLua::ToRef(L, *reply);
    EXPECT_EQ(lua_gettop(L), top);
    ASSERT_TRUE(t.IsTable());
    t.Push(L);
    lua_setglobal(L, "t");
    std::string err;
    gs::lua::SetErrorSink(L, [&err](const std::string& e) { err = e; });
    // A null member is absent from its table, while a null list element leaves a hole so that '3'
    // stays at index 3.
    EXPECT_TRUE(gs::lua::RunChunk(L, R"(
        assert(t.s == 't\u{e9}')
        assert(math.type(t.i) == 'integer' and t.i == 5 and t.neg == -3)
        assert(math.type(t.big) == 'float' and t.big > 1.8e19)
        assert(t.f == 1.5 and t.b == false)
        assert(rawget(t, 'n') == nil)
        assert(t.l[1] == 1 and t.l[2] == nil and t.l[3] == '3')
        assert(t.m.k.deep[1] == true)
        assert(next(t.e) == nil and next(t.o) == nil)
    )", "=check")) << err;
}

}  // namespace
