// Engine objects as weak handles: identity, destruction, expiry, dynamic
// type, and events on them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LuaTestFixture.h"
#include "scripting/lua/Binding.h"

namespace gs::lua::test {
namespace {

// The tests watch Lua handles to two small bound classes from both sides. The shared_ptrs in
// `world` own the objects and scripts reach them through `TestNode.Find`, so C++ can destroy or
// free an object and then check what the handle still held by Lua reports.
class TestNode : public gs::Object {
public:
    explicit TestNode(std::string name) : gs::Object(std::move(name)) {}
    std::string_view TypeName() const override { return "TestNode"; }
    // Flags the object without freeing it: its shared_ptr in `world` still holds the memory.
    void Destroy() { MarkDestroyed(); }
    int Depth() const { return 1; }

    void Ping(const std::string& text) {
        auto copy = listeners;  // a listener may unsubscribe while we call
        for (auto& cb : copy) cb(text);
    }
    std::vector<Callback<void(std::string)>> listeners;
};

class TestLeaf : public TestNode {
public:
    using TestNode::TestNode;
    std::string_view TypeName() const override { return "TestLeaf"; }
    // Hides the base version rather than overriding it, as `Depth` is not virtual. The binding
    // made from `&TestNode::Depth` therefore gives 1 even for a leaf, and only `LeafDepth` gives
    // 2.
    int Depth() const { return 2; }
};

class HandleTest : public LuaTest {
protected:
    HandleTest() {
        ClassBuilder<TestNode>(L, "TestNode")
            .Method("GetName", &gs::Object::GetName)
            .Method("Depth", &TestNode::Depth)
            .Property("name", &gs::Object::GetName)
            .Event(
                "OnPing",
                [](TestNode& n, Callback<void(std::string)> cb) { n.listeners.push_back(std::move(cb)); },
                [](TestNode& n, Callback<void(std::string)> cb) {
                    // Relies on two callbacks made from the same Lua function comparing equal.
                    // Every equal entry goes, so a function added twice is dropped by one removal.
                    std::erase_if(n.listeners, [&](const auto& c) { return c == cb; });
                })
            .Method("Ping", &TestNode::Ping)
            .Static("Find", [this](const std::string& name) -> TestNode* {
                for (auto& n : world)
                    if (n->GetName() == name) return n.get();
                return nullptr;
            })
            .Static("Echo", [](gs::Object* o) { return o; })
            .Static("NameOf", [](gs::Object* o) { return o ? o->GetName() : std::string("<none>"); });
        // `Base<TestNode>` is what lets a leaf handle reach `Depth`, `GetName` and `name`, which
        // are registered only on the base.
        ClassBuilder<TestLeaf>(L, "TestLeaf").Base<TestNode>().Method("LeafDepth", &TestLeaf::Depth);
        lua_register(L, "IsNull", [](lua_State* s) {
            lua_pushboolean(s, IsNull(s, 1));
            return 1;
        });
        // The order matters: tests address the root as `world[0]` and the leaf as `world[1]`.
        world.push_back(std::make_shared<TestNode>("root"));
        world.push_back(std::make_shared<TestLeaf>("leaf"));
    }

    std::vector<std::shared_ptr<TestNode>> world;
};

// `rawequal` bypasses any `__eq`, so it proves that both lookups gave the very same Lua value, not
// merely two handles that compare equal.
TEST_F(HandleTest, SameObjectSameHandleAndMostDerivedType) {
    ASSERT_TRUE(Run(R"(
        local a, b = TestNode.Find('root'), TestNode.Find('root')
        assert(rawequal(a, b) and a == b)
        assert(a:GetName() == 'root' and a.name == 'root')
        local leaf = TestNode.Find('leaf')            -- pushed as TestNode*, is a TestLeaf
        assert(leaf:LeafDepth() == 2 and leaf:Depth() == 1)
        assert(tostring(leaf):find('^TestLeaf'))
        assert(TestNode.Echo(leaf) == leaf)           -- through gs::Object* and back
        assert(TestNode.NameOf(leaf) == 'leaf' and TestNode.NameOf(nil) == '<none>')
        assert(TestNode.Find('nobody') == nil)
        assert(not IsNull(a) and IsNull(nil))
        keep = a
    )"));
}

TEST_F(HandleTest, DestroyedOrExpiredObjectStaysValidAndSaysSo) {
    // Stored as globals, since locals would end with this chunk and the later ones need the same
    // handles.
    ASSERT_TRUE(Run("root = TestNode.Find('root') leaf = TestNode.Find('leaf')"));
    world[0]->Destroy();   // destroyed but still owned
    world[1].reset();      // gone altogether
    ASSERT_TRUE(Run("assert(IsNull(root) and IsNull(leaf))"));
    ASSERT_TRUE(Run("assert(tostring(root) == 'TestNode: destroyed')"));
    EXPECT_NE(RunError("root:GetName()").find("TestNode has been destroyed"), std::string::npos);
    // a property, found through the base, names itself
    EXPECT_NE(RunError("return leaf.name").find("'TestNode.name' (TestLeaf has been destroyed)"), std::string::npos);
    // passed where an object may be absent, it is the absent value
    ASSERT_TRUE(Run("assert(TestNode.NameOf(root) == '<none>')"));
    // `RunError` catches the error with `pcall` inside the chunk and returns its text as a value,
    // so the expected failures above never reach the sink.
    EXPECT_TRUE(errors.empty());
}

TEST_F(HandleTest, EventsAddAndRemoveByFunctionIdentity) {
    ASSERT_TRUE(Run(R"(
        got = {}
        local n = TestNode.Find('root')
        local function a(t) got[#got + 1] = 'a' .. t end
        local function b(t) got[#got + 1] = 'b' .. t end
        n.OnPing:Add(a)
        n.OnPing:Add(b)
        n:Ping('1')
        n.OnPing:Remove(a)           -- a fresh proxy, the same function
        n:Ping('2')
        assert(table.concat(got, ',') == 'a1,b1,b2', table.concat(got, ','))
    )"));
    // Only `b` is left.
    EXPECT_EQ(world[0]->listeners.size(), 1u);
    EXPECT_NE(RunError("TestNode.Find('root').OnPing:Add(5)").find("function expected, got number"),
              std::string::npos);
    // Called with a dot instead of a colon, so the function lands in the place of the event
    // itself.
    EXPECT_NE(RunError("TestNode.Find('root').OnPing.Add(function() end)").find("obj.Event:Add(fn)"),
              std::string::npos);
}

}  // namespace
}  // namespace gs::lua::test
