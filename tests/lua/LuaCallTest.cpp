// References, protected calls, chunks, the module searcher and the basic
// conversions.
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LuaTestFixture.h"
#include "scripting/lua/LuaRef.h"

namespace gs::lua::test {
namespace {

using LuaCallTest = LuaTest;

TEST_F(LuaCallTest, FailingCallReportsErrorWithTracebackAndReturnsNormally) {
    ASSERT_TRUE(Run("function boom(x) error('bad ' .. x) end"));
    // Taken as the baseline: a failing call must leave no function, argument or error value behind
    // on the stack.
    int top = lua_gettop(L);
    EXPECT_FALSE(Call(L, LuaRef::Global(L, "boom"), "thing"));
    EXPECT_EQ(lua_gettop(L), top);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad thing"), std::string::npos);
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);

    // non-string error values are rendered too
    ASSERT_TRUE(Run("function boomt() error({}) end"));
    // A plain table has no `__tostring`, so the report can only name the type of the error value.
    EXPECT_FALSE(Call(L, LuaRef::Global(L, "boomt")));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("error object is a table value"), std::string::npos);

    // calling nothing is an error, not a crash
    EXPECT_FALSE(Call(L, LuaRef()));
    // The empty reference adds the third report, and the stack check below covers all three failed
    // calls together.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaCallTest, CallReturnConvertsOrReports) {
    ASSERT_TRUE(Run("function add(a, b) return a + b end function name() return {} end"));
    EXPECT_EQ(CallReturn<double>(L, LuaRef::Global(L, "add"), 1.5, 2.0), 3.5);
    // 2^40 does not fit in 32 bits, so a conversion that narrowed to int on the way in or out
    // would lose it.
    EXPECT_EQ(CallReturn<std::int64_t>(L, LuaRef::Global(L, "add"), std::int64_t{1} << 40, 1),
              (std::int64_t{1} << 40) + 1);
    // The call itself succeeds here. It is the returned table that cannot become a string, which
    // gives nullopt plus one report.
    EXPECT_EQ(CallReturn<std::string>(L, LuaRef::Global(L, "name")), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("string expected, got table"), std::string::npos);

    // Numbers convert as Lua converts them; what does not convert is reported.
    ASSERT_TRUE(Run("function give(v) return v end"));
    const LuaRef give = LuaRef::Global(L, "give");
    // More lenient than `As`, which refuses the string '5' for an int32 in `ConversionsRoundTrip`.
    EXPECT_EQ(CallReturn<int>(L, give, std::string("12")), 12);
    EXPECT_EQ(CallReturn<int>(L, give, 3.0), 3);
    EXPECT_EQ(CallReturn<double>(L, give, std::string("0x10")), 16.0);
    // Cleared so that the count below covers just the four failures: a fraction, a word, 300 where
    // int8 ends at 127, and a boolean.
    errors.clear();
    EXPECT_EQ(CallReturn<int>(L, give, 2.5), std::nullopt);
    EXPECT_EQ(CallReturn<int>(L, give, std::string("twelve")), std::nullopt);
    EXPECT_EQ(CallReturn<std::int8_t>(L, give, 300), std::nullopt);
    EXPECT_EQ(CallReturn<double>(L, give, true), std::nullopt);
    EXPECT_EQ(errors.size(), 4u);

    auto all = CallResults(L, LuaRef::Global(L, "add"), 2, 3);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(all->at(0).As<int>(), 5);
}

TEST_F(LuaCallTest, RunChunkReturnsValuesAndRejectsBadSource) {
    auto r = RunChunk(L, "return 1, 'two', nil", "=chunk");
    ASSERT_TRUE(r);
    // The trailing nil counts as a result, so the size is 3 and not 2.
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ(r->at(1).As<std::string>(), "two");
    EXPECT_TRUE(r->at(2).IsNil());

    EXPECT_FALSE(RunChunk(L, "return +", "=broken"));
    ASSERT_EQ(errors.size(), 1u);
    // The text comes from the chunk name; its leading `=` tells Lua to show the rest as it stands.
    EXPECT_NE(errors[0].find("broken"), std::string::npos);

    // precompiled chunks can crash the VM; only text is accepted
    ASSERT_TRUE(Run("dumped = string.dump(function() return 1 end)"));
    EXPECT_FALSE(RunChunk(L, Global<std::string>("dumped"), "=binary"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("binary"), std::string::npos);
}

TEST_F(LuaCallTest, ReleasedRefsAreFreedByTheCleanUpStep) {
    // `probe` holds its values weakly, so `probe.x` reads nil once nothing else keeps that table
    // alive. This makes it the witness for whether a reference still pins the object.
    ASSERT_TRUE(Run("probe = setmetatable({}, {__mode = 'v'}) probe.x = {}"));
    LuaRef held = LuaRef::Global(L, "probe").Get("x");
    ASSERT_TRUE(held.IsTable());
    LuaRef copy = held;
    held.Reset();
    ASSERT_TRUE(copy.IsTable());  // copies keep it alive on their own

    // let go on another thread: only queued
    std::thread([r = std::move(copy)]() mutable { r.Reset(); }).join();
    // A full collection changes nothing yet, because the reference released on the other thread
    // pins the table until the queue is emptied on this side.
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_TRUE(Run("assert(probe.x ~= nil)"));

    // A lower bound, as temporary references may be waiting in the same queue.
    EXPECT_GE(CollectReleased(L), 1);  // the probe table ref too
    // Emptying the queue only unpins the table; it takes another collection to clear the weak
    // entry.
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_TRUE(Run("assert(probe.x == nil)"));
    EXPECT_TRUE(errors.empty());
}

// Uses plain `TEST` because the state has to die before the reference does: `survivor` is declared
// outside the block that owns `L`.
TEST(LuaRefLifetime, RefOutlivingItsStateIsHarmless) {
    LuaRef survivor;
    {
        LuaState L;
        ASSERT_TRUE(RunChunk(L, "function f() end", "=t"));
        survivor = LuaRef::Global(L, "f");
        ASSERT_TRUE(survivor.IsFunction());
    }
    EXPECT_TRUE(survivor.IsNil());
    EXPECT_EQ(survivor.Type(), LUA_TNIL);
    survivor.Reset();  // no crash, nothing to free
}

TEST_F(LuaCallTest, GetAndSetSurviveFailingMetamethods) {
    // `trap` stays empty, so each read and write of a key goes through a metamethod that raises.
    ASSERT_TRUE(Run("t = {a = 1} trap = setmetatable({}, {__index = function() error('no') end,"
                    " __newindex = function() error('ro') end})"));
    LuaRef t = LuaRef::Global(L, "t");
    EXPECT_EQ(t.Get("a").As<int>(), 1);
    // The explicit length keeps the embedded zero; built from the literal alone, the string would
    // end after `x`.
    EXPECT_TRUE(t.Set("b", std::string("x\0y", 3)));
    EXPECT_EQ(t.Get("b").As<std::string>(), std::string("x\0y", 3));

    LuaRef trap = LuaRef::Global(L, "trap");
    EXPECT_TRUE(trap.Get("x").IsNil());
    EXPECT_FALSE(trap.Set("x", 1));
    // One report for the failed read, which yields nil, and one for the failed write, which yields
    // false.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(LuaRef::Global(L, "missing").Get("x").IsNil());
}

TEST_F(LuaCallTest, SearcherGetsDottedNamesAndFallsThrough) {
    std::vector<std::string> asked;
    // The loader has three outcomes: source text to run, nullopt to let the next searcher try, or
    // an exception that `require` raises as a Lua error.
    AddSearcher(L, [&](std::string_view name) -> std::optional<std::string> {
        asked.emplace_back(name);
        if (name == "a.b.c") return std::string("count = (count or 0) + 1 return {name = ...}");
        if (name == "broken") return std::string("return +");
        if (name == "throws") throw std::runtime_error("pack unreadable");
        return std::nullopt;
    });
    ASSERT_TRUE(Run("m = require('a.b.c') m2 = require('a.b.c')"));
    // Asked once for two `require` calls, since Lua caches the loaded module. The chunk therefore
    // also ran once, leaving `count` at 1, and it received the module name through `...`.
    EXPECT_EQ(asked, std::vector<std::string>{"a.b.c"});
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_TRUE(Run("assert(m == m2 and m.name == 'a.b.c')"));

    std::string missing = RunError("require('no.such')");
    EXPECT_NE(missing.find("module 'no.such' not found"), std::string::npos);
    EXPECT_NE(missing.find("no module 'no.such' in the custom loader"), std::string::npos);
    EXPECT_NE(missing.find("no file"), std::string::npos);  // the other searchers still ran

    EXPECT_NE(RunError("require('broken')").find("error loading module 'broken'"), std::string::npos);
    EXPECT_NE(RunError("require('throws')").find("pack unreadable"), std::string::npos);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaCallTest, ConversionsRoundTrip) {
    ASSERT_TRUE(Run("function echo(...) return ... end"));
    LuaRef echo = LuaRef::Global(L, "echo");
    // The largest uint64 exceeds the signed 64-bit range and has no exact double, so it comes back
    // intact only if all its bits are kept.
    EXPECT_EQ(CallReturn<std::uint64_t>(L, echo, ~std::uint64_t{0}), ~std::uint64_t{0});
    EXPECT_EQ(CallReturn<std::int64_t>(L, echo, INT64_MIN), INT64_MIN);
    std::string bytes("\0\xff\x01", 3);
    EXPECT_EQ(CallReturn<std::string>(L, echo, bytes), bytes);
    EXPECT_EQ(CallReturn<std::vector<std::uint8_t>>(L, echo, std::vector<std::uint8_t>{0, 255}),
              (std::vector<std::uint8_t>{0, 255}));
    // Unsorted on purpose, so that a lost element order would show.
    std::vector<int> seq{3, 1, 2};
    EXPECT_EQ(CallReturn<std::vector<int>>(L, echo, seq), seq);
    std::map<std::string, double> dict{{"a", 1.5}, {"b", -2}};
    EXPECT_EQ((CallReturn<std::map<std::string, double>>(L, echo, dict)), dict);
    std::map<std::int16_t, std::vector<std::string>> nested{{7, {"x", "y"}}};
    EXPECT_EQ((CallReturn<std::map<std::int16_t, std::vector<std::string>>>(L, echo, nested)), nested);
    // Two layers: the outer optional says that the conversion worked, the inner one that the value
    // was nil.
    auto absent = CallReturn<std::optional<int>>(L, echo, std::optional<int>{});
    ASSERT_TRUE(absent);
    EXPECT_FALSE(*absent);
    EXPECT_TRUE(errors.empty());

    struct Case {
        const char* lua;
        bool asInt32;
    };
    // what an int32 accepts: its width read signed or unsigned, integral floats
    for (auto [lua, ok] : {Case{"return 5", true}, Case{"return 3.0", true},
                           Case{"return 0xFFFFFFFF", true}, Case{"return -0x80000000", true},
                           Case{"return 0x100000000", false}, Case{"return 1.5", false},
                           Case{"return '5'", false}, Case{"return true", false}}) {
        // 0xFFFFFFFF is accepted because it fills 32 bits when read as unsigned, while 0x100000000
        // needs a 33rd bit.
        auto r = RunChunk(L, lua, "=case");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->at(0).As<std::int32_t>().has_value(), ok) << lua;
    }
    // An empty reference has no state behind it and simply gives no value.
    EXPECT_FALSE((LuaRef().As<int>()));
}

}  // namespace
}  // namespace gs::lua::test
