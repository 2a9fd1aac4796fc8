// Class tables: construction, methods and overloads, properties and fields,
// statics, inheritance, value lifetime, bad input, exceptions, enums,
// singletons.
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaTestFixture.h"
#include "scripting/lua/Binding.h"
#include "shell/Singleton.h"

namespace gs::lua::test {
namespace {

int gLive = 0;        // Counter instances alive
int gUnwound = 0;     // guards destroyed by C++ unwinding

struct Inner {
    int x = 7;
};

// Counts its living instances so that tests can tell when Lua has destroyed a value, and offers
// one member for each kind of binding.
class Counter {
public:
    Counter() { ++gLive; }
    explicit Counter(std::int64_t v) : mValue(v) { ++gLive; }
    // Written out because an implicit copy would not raise gLive, while its destructor would still
    // lower it.
    Counter(const Counter& o) : name(o.name), inner(o.inner), mValue(o.mValue) { ++gLive; }
    ~Counter() { --gLive; }

    std::int64_t Value() const { return mValue; }
    void SetValue(std::int64_t v) { mValue = v; }
    void Add(std::int64_t d) { mValue += d; }
    // The product is truncated to an integer: 2 scaled by 0.5 adds 1.
    void AddScaled(std::int64_t d, double scale) { mValue += static_cast<std::int64_t>(d * scale); }
    // Adds the length of the text, so 'xyz' adds 3 and shows that the string overload was picked.
    void AddText(const std::string& d) { mValue += static_cast<std::int64_t>(d.size()); }
    // Returns a reference into this object, so the counter has to outlive whatever Lua holds of
    // it.
    Inner& GetInner() { return inner; }
    void Fail(const std::string& why) {
        // The guard's destructor runs only if the exception unwinds this frame. A jump straight
        // out of it would leave gUnwound unchanged.
        struct Guard {
            ~Guard() { ++gUnwound; }
        } guard;
        throw std::runtime_error("counter failed: " + why);
    }
    static Counter Sum(const Counter& a, const Counter& b) { return Counter(a.mValue + b.mValue); }

    std::string name = "unnamed";
    Inner inner;

private:
    std::int64_t mValue = 0;
};

// Speak is virtual, so a binding made on Animal can show whether a derived object keeps its own
// behaviour.
class Animal {
public:
    virtual ~Animal() = default;
    virtual std::string Speak() const { return "..."; }
    int legs = 4;
};
class Dog : public Animal {
public:
    std::string Speak() const override { return "woof"; }
    std::string Fetch() const { return "stick"; }
};

enum class Mode : std::int32_t { Off = 0, Logic = 1, Chat = 2 };

class TestManager : public gs::Singleton<TestManager> {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// Binds every class anew in each test's Lua state; the names with dots also exercise nested tables
// such as Test and Net.
class ClassBuilderTest : public LuaTest {
protected:
    ClassBuilderTest() {
        ClassBuilder<Inner>(L, "Test.Inner").Constructor<void()>().Field("x", &Inner::x);
        // Add has three overloads. The argument count separates the scaled one, and the kind of
        // the argument separates the integer from the string.
        ClassBuilder<Counter>(L, "Test.Counter")
            .Constructor<void(), void(std::int64_t)>()
            .Method("Add", &Counter::Add, &Counter::AddScaled, &Counter::AddText)
            .Method("GetInner", &Counter::GetInner)
            .Method("Fail", &Counter::Fail)
            .Property("Value", &Counter::Value, &Counter::SetValue)
            .Property("Twice", [](const Counter& c) { return c.Value() * 2; })
            .Field("name", &Counter::name)
            .Field("inner", &Counter::inner)
            .Static("Sum", &Counter::Sum)
            .ToString([](const Counter& c) { return "Counter(" + std::to_string(c.Value()) + ")"; });
        ClassBuilder<Animal>(L, "Animal")
            .Constructor<void()>()
            .Method("Speak", &Animal::Speak)
            .Field("legs", &Animal::legs)
            .Static("Describe", [](const Animal& a) { return a.Speak(); })
            .Static("MaybeLegs", [](const Animal* a) { return a ? a->legs : -1; });
        ClassBuilder<Dog>(L, "Pets.Dog").Base<Animal>().Constructor<void()>().Method("Fetch", &Dog::Fetch);
        EnumBuilder<Mode>(L, "Net.Mode").Value("Off", Mode::Off).Value("Logic", Mode::Logic).Value("Chat", Mode::Chat);
        ClassBuilder<TestManager>(L, "TestManager").Singleton().Method("Hit", &TestManager::Hit).Field("hits", &TestManager::hits);
        // Building the same name a second time adds to the existing class table: ModeName joins
        // the members bound above, which stay in place.
        ClassBuilder<Counter>(L, "Test.Counter").Static("ModeName", [](Mode m) {
            return m == Mode::Logic ? std::string("logic") : std::string("other");
        });
    }
    // The singleton lives in C++ and not in the Lua state, so it must be reset here or its hits
    // would leak into the next test.
    ~ClassBuilderTest() override { TestManager::ResetForTests(); }
};

// The three Add calls take b from 40 to 41, then by 2 * 0.5 to 42, then by the length of 'xyz' to
// 45. Sum returns by value, so s is a new object with 0 + 100.
TEST_F(ClassBuilderTest, ConstructorsMethodsOverloadsPropertiesAndStatics) {
    ASSERT_TRUE(Run(R"(
        local a = Test.Counter()
        local b = Test.Counter.New(40)
        assert(a.Value == 0 and b.Value == 40)
        b:Add(1)                 -- one argument
        b:Add(2, 0.5)            -- two arguments, by count
        b:Add('xyz')             -- one argument, by kind
        assert(b.Value == 45, b.Value)
        Test.Counter.Add(b, 5)   -- the class table holds the methods too
        b.Value = 100
        assert(b.Twice == 200)
        assert(b.name == 'unnamed') b.name = 'bee' assert(b.name == 'bee')
        local s = Test.Counter.Sum(a, b)
        assert(s.Value == 100 and s ~= b)
        assert(tostring(s) == 'Counter(100)')
        assert(b.NoSuchMember == nil)
        assert(Test.Counter.ModeName(Net.Mode.Logic) == 'logic' and Test.Counter.ModeName(1) == 'logic')
        big = Test.Counter(0x7FFFFFFFFFFFFFFF).Value
    )"));
    // The largest 64-bit integer must come through exactly, which a detour through a double would
    // not allow.
    EXPECT_EQ(Global<std::int64_t>("big"), INT64_MAX);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClassBuilderTest, BadInputRaisesANamedErrorAndChangesNothing) {
    // A global, because each case below runs as a chunk of its own and works on this same counter.
    ASSERT_TRUE(Run("c = Test.Counter(5) c.name = 'keep'"));
    // A light userdata points anywhere: it must be told apart unread.
    static int somewhere = 0;
    lua_pushlightuserdata(L, &somewhere);
    lua_setglobal(L, "light");
    struct Case {
        const char* code;
        const char* message;
    };
    // Arguments are numbered as Lua passes them. In c:Add({}) the object is #1 and the table #2,
    // while a constructor call counts from its first written argument.
    for (auto [code, message] : {
             Case{"c:Add({})", "bad argument #2 to 'Test.Counter.Add' (number expected, got table)"},
             Case{"c:Add(1, 'x')", "bad argument #3 to 'Test.Counter.Add' (number expected, got string)"},
             Case{"c:Add(1.5)", "bad argument #2 to 'Test.Counter.Add' (number has no integer representation)"},
             Case{"c:Add()", "wrong number of arguments to 'Test.Counter.Add' (2 or 3 expected, got 1)"},
              Case{"c.Add(5, 1)", "bad argument #1 to 'Test.Counter.Add' (Test.Counter expected, got number)"},
             Case{"Test.Counter.Add(Animal(), 1)", "(Test.Counter expected, got Animal)"},
             Case{"c.Add(light, 1)", "bad argument #1 to 'Test.Counter.Add' (Test.Counter expected, got userdata)"},
             Case{"c.Value = 'x'", "bad value for 'Test.Counter.Value' (number expected, got string)"},
             Case{"c.Twice = 1", "cannot set read-only property 'Twice' of Test.Counter"},
             Case{"c.Bogus = 1", "cannot set unknown member 'Bogus' of Test.Counter"},
             Case{"c.name = {}", "bad value for 'Test.Counter.name' (string expected, got table)"},
             Case{"Test.Counter({})", "bad argument #1 to 'Test.Counter' (number expected, got table)"},
             Case{"Test.Counter(1, 2)", "wrong number of arguments to 'Test.Counter' (0 or 1 expected, got 2)"},
             Case{"Test.Counter.Sum(c, nil)", "bad argument #2 to 'Test.Counter.Sum' (Test.Counter expected, got nil)"},
             Case{"Test.Counter.ModeName('Logic')", "bad argument #1 to 'Test.Counter.ModeName' (number expected, got string)"},
             Case{"Net.Mode('x')", "bad argument #1 to 'Net.Mode' (number expected, got string)"},
             Case{"Net.Mode.Extra = 3", "cannot add 'Extra' to enum Net.Mode"},
         }) {
        // The expected text is searched for within the error, as the full message also carries the
        // script position.
        EXPECT_NE(RunError(code).find(message), std::string::npos) << code << " -> " << RunError(code);
    }
    // The rejected calls and assignments must leave no partial effect behind.
    EXPECT_TRUE(Run("assert(c.Value == 5 and c.name == 'keep')"));
    // the error carries the script position
    EXPECT_NE(RunError("c:Add({})").find("test:1:"), std::string::npos);
}

// A C++ exception must turn into a Lua error naming the method, and only after the destructors in
// the C++ frame have run.
TEST_F(ClassBuilderTest, ExceptionBecomesLuaErrorAfterUnwinding) {
    gUnwound = 0;
    std::string e = RunError("Test.Counter(1):Fail('disk')");
    EXPECT_NE(e.find("Test.Counter.Fail: counter failed: disk"), std::string::npos) << e;
    EXPECT_EQ(gUnwound, 1);  // the C++ frame was unwound, not jumped over
    // The state must still be usable after the error.
    EXPECT_TRUE(Run("assert(Test.Counter(2).Value == 2)"));
}

TEST_F(ClassBuilderTest, ValuesLiveInTheirUserdataAndReferencesKeepTheOwnerAlive) {
    // Collects leftovers first, so that the count taken next is a steady base for the comparisons.
    lua_gc(L, LUA_GCCOLLECT);
    int before = gLive;
    ASSERT_TRUE(Run("keep = {} for i = 1, 10 do keep[i] = Test.Counter(i) end"));
    EXPECT_EQ(gLive, before + 10);
    ASSERT_TRUE(Run("keep = nil"));
    // Dropping the table only makes the counters unreachable; their destructors run when they are
    // collected.
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_EQ(gLive, before);

    // a reference into a counter keeps the counter alive and aliases it
    ASSERT_TRUE(Run("inner = Test.Counter(3):GetInner() collectgarbage() collectgarbage()"));
    // The script kept no name for the counter itself, so the one still alive is held through inner
    // alone.
    EXPECT_EQ(gLive, before + 1);
    ASSERT_TRUE(Run("inner.x = 9 assert(inner.x == 9)"));
    // The method and the field must both lead to the same Inner: a write through GetInner is read
    // back through c2.inner.
    ASSERT_TRUE(Run("c2 = Test.Counter(1) c2:GetInner().x = 11 assert(c2:GetInner().x == 11 and c2.inner.x == 11)"));
    ASSERT_TRUE(Run("inner = nil c2 = nil"));
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_EQ(gLive, before);
}

// Speak is bound on Animal alone, yet gives 'woof' for a Dog, so the call goes through the virtual
// method. MaybeLegs takes a pointer and so accepts nil, unlike the reference parameters of Sum.
TEST_F(ClassBuilderTest, DerivedSeesBaseMembersAndIsAcceptedAsBase) {
    ASSERT_TRUE(Run(R"(
        local d = Pets.Dog()
        assert(d:Speak() == 'woof' and d:Fetch() == 'stick')
        assert(d.legs == 4) d.legs = 3 assert(d.legs == 3)
        assert(Animal.Describe(d) == 'woof')
        assert(Animal.MaybeLegs(d) == 3 and Animal.MaybeLegs(nil) == -1)
        assert(Animal().Fetch == nil)
    )"));
    // The conversion goes one way only: an Animal is not accepted where a Dog is needed.
    EXPECT_NE(RunError("Pets.Dog.Fetch(Animal())").find("Pets.Dog expected, got Animal"), std::string::npos);
}

// A class that names every base keeps the chain through the nearest one, and
// a class table leads back to its type.
TEST_F(ClassBuilderTest, EveryBaseDeclaredKeepsTheChainAndClassTablesKnowTheirType) {
    struct Puppy : Dog {};
    // The nearest base is named first. Fetch is then found on Dog and legs on Animal, although
    // Puppy declares neither.
    ClassBuilder<Puppy>(L, "Pets.Puppy").Base<Dog>().Base<Animal>().Constructor<void()>();
    ASSERT_TRUE(Run("local p = Pets.Puppy() assert(p:Fetch() == 'stick' and p.legs == 4)"));
    lua_getglobal(L, "Animal");
    EXPECT_EQ(ClassTypeAt(L, -1), &TypeOf<Animal>());
    lua_pop(L, 1);
    ASSERT_TRUE(Run("t = {}"));
    lua_getglobal(L, "t");
    // A plain table is no class table and gives a null type.
    EXPECT_EQ(ClassTypeAt(L, -1), nullptr);
    lua_pop(L, 1);
}

// Enum values are plain Lua integers, so calling the enum converts a number, and one with a
// fraction is refused.
TEST_F(ClassBuilderTest, EnumsAreNumbers) {
    ASSERT_TRUE(Run("assert(Net.Mode.Logic == 1 and Net.Mode(2) == Net.Mode.Chat and math.type(Net.Mode(2)) == 'integer')"));
    EXPECT_NE(RunError("Net.Mode(1.5)").find("no integer representation"), std::string::npos);
    // An enum bound before its class stays reachable through the class.
    enum class Fit : std::int32_t { Min = 1 };
    struct Fitter {};
    EnumBuilder<Fit>(L, "Fitter.Fit").Value("Min", Fit::Min);
    // Binding the class must keep the table that the enum already created under the same name, or
    // Fitter.Fit would be lost.
    ClassBuilder<Fitter>(L, "Fitter").Constructor<void()>();
    ASSERT_TRUE(Run("assert(Fitter.Fit.Min == 1 and Fitter() ~= nil)"));
}

// The order matters: GetInstanceNotCreate gives nil only until the first GetInstance has made the
// object.
TEST_F(ClassBuilderTest, SingletonAccessors) {
    ASSERT_TRUE(Run("assert(TestManager.GetInstanceNotCreate() == nil)"));
    ASSERT_TRUE(Run("local m = TestManager.GetInstance() m:Hit() m:Hit() "
                    "assert(TestManager.GetInstanceNotCreate() == m and m.hits == 2)"));
    ASSERT_NE(TestManager::GetInstanceNotCreate(), nullptr);
    // C++ sees both hits made from Lua, so the script worked on the real instance and not on a
    // copy.
    EXPECT_EQ(TestManager::GetInstance().hits, 2);
}

}  // namespace
}  // namespace gs::lua::test
