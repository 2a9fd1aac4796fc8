// Lua functions as typed C++ callbacks: shapes, errors, identity, lifetime.
#include <functional>
#include <memory>
#include <string>

#include "LuaTestFixture.h"
#include "scripting/lua/Binding.h"

namespace gs::lua::test {
namespace {

// A minimal engine object with a fixed name, so a callback can prove which object it received by
// reading o.name.
class Thing : public gs::Object {
public:
    Thing() : gs::Object("thing") {}
};

class CallbackTest : public LuaTest {
protected:
    // Binds the one property the callbacks read; without it o.name would have nothing to resolve
    // to.
    CallbackTest() { ClassBuilder<Thing>(L, "Thing").Property("name", &gs::Object::GetName); }

    // The value of a Lua expression as a C++ callable.
    template <class Sig>
    std::function<Sig> Fn(const std::string& expr) {
        auto r = RunChunk(L, "return " + expr, "=fn");
        EXPECT_TRUE(r && !r->empty());
        // The conversion reads from the Lua stack, so the value is pushed, converted and popped
        // again. The returned callable therefore cannot depend on that stack slot.
        r->at(0).Push(L);
        auto fn = Stack<std::function<Sig>>::Get(L, -1);
        lua_pop(L, 1);
        return fn;
    }
    // The fallback text keeps an unset global distinct from an empty string.
    std::string Seen() { return LuaRef::Global(L, "seen").As<std::string>().value_or("<nil>"); }
};

TEST_F(CallbackTest, EveryShapeReachesLua) {
    Fn<void()>("function() seen = 'none' end")();
    EXPECT_EQ(Seen(), "none");
    // The explicit length matters: built from the literal alone, the string would end at the zero
    // byte and hold only "a".
    Fn<void(std::string)>("function(s) seen = s end")(std::string("a\0b", 3));
    EXPECT_EQ(Seen(), std::string("a\0b", 3));
    Fn<void(double)>("function(d) seen = tostring(d) end")(0.25);
    EXPECT_EQ(Seen(), "0.25");
    EXPECT_EQ((Fn<double(double, double)>("function(a, b) return a * b end")(3, 0.5)), 1.5);
    Fn<void(float)>("function(f) seen = tostring(f) end")(0.5f);
    EXPECT_EQ(Seen(), "0.5");
    Fn<void(bool)>("function(b) seen = tostring(b) end")(true);
    EXPECT_EQ(Seen(), "true");
    Fn<void(bool, float)>("function(b, f) seen = tostring(b) .. f end")(false, 2.0f);
    EXPECT_EQ(Seen(), "false2.0");

    auto thing = std::make_shared<Thing>();
    Fn<void(gs::Object*)>("function(o) seen = o.name end")(thing.get());
    EXPECT_EQ(Seen(), "thing");
    ASSERT_TRUE(Run("tbl = {tag = 'T'}"));
    // A default-constructed LuaRef arrives in Lua as nil, hence the "nil" at the end of the
    // result.
    Fn<void(LuaRef, gs::Object*, LuaRef)>("function(t, o, v) seen = t.tag .. o.name .. tostring(v) end")(
        LuaRef::Global(L, "tbl"), thing.get(), LuaRef());
    EXPECT_EQ(Seen(), "Tthingnil");
    EXPECT_TRUE(errors.empty());
}

// A C++ caller sees no exception: a script error or a result of the wrong type goes to the sink,
// and the call yields 0.0.
TEST_F(CallbackTest, ScriptErrorsGoToTheSinkAndTheCallReturns) {
    auto f = Fn<double(double, double)>("function(a, b) error('nope') end");
    EXPECT_EQ(f(1, 2), 0.0);
    auto g = Fn<double(double, double)>("function(a, b) return 'text' end");
    EXPECT_EQ(g(1, 2), 0.0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("nope"), std::string::npos);
    EXPECT_NE(errors[1].find("number expected, got string"), std::string::npos);
    EXPECT_FALSE(Fn<void()>("nil"));  // nil is the empty callback
}

// The identity belongs to the function, not to the lookup, so repeated reads agree, and a value
// that is no function gives 0.
TEST_F(CallbackTest, IdentityIsStablePerFunction) {
    ASSERT_TRUE(Run("function f() end function g() end"));
    auto id = [&](const char* name) {
        lua_getglobal(L, name);
        auto v = FunctionIdentity(L, -1);
        lua_pop(L, 1);
        return v;
    };
    std::uint32_t f = id("f");
    EXPECT_NE(f, 0u);
    EXPECT_EQ(id("f"), f);
    EXPECT_NE(id("g"), f);
    EXPECT_EQ(id("tostring_missing"), 0u);
    // A full collection must not change the identity of a function that is still reachable.
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_EQ(id("f"), f);

    lua_getglobal(L, "f");
    // Two callbacks made separately from one function compare equal.
    auto a = Callback<void()>::FromStack(L, -1);
    auto b = Callback<void()>::FromStack(L, -1);
    lua_pop(L, 1);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.Identity(), f);
}

// The inner block destroys the Lua state while the std::function lives on. The same call that gave
// 3.0 must then return 0.0 without touching the dead state.
TEST(CallbackLifetime, CallbackOutlivingItsStateDoesNothing) {
    std::function<double(double, double)> kept;
    {
        LuaState L;
        auto r = RunChunk(L, "return function(a, b) return a + b end", "=t");
        ASSERT_TRUE(r);
        r->at(0).Push(L);
        kept = Stack<std::function<double(double, double)>>::Get(L, -1);
        EXPECT_EQ(kept(1, 2), 3.0);
    }
    EXPECT_EQ(kept(1, 2), 0.0);
}

}  // namespace
}  // namespace gs::lua::test
