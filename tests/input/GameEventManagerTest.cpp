// The back-key stack through GameEventManager, as scripts use it, and the
// manager's forwarding when there is no recogniser to forward to.
#include "InputFixture.h"

namespace {

// handler(name): a back-key handler noting its name, one function per name.
const char* kHandlers = R"(
m = GameEventManager.GetInstance()
handlers = {}
function handler(name)
    handlers[name] = handlers[name] or function(self) assert(self.name == name); note(name) end
    return handlers[name]
end
function push(name) m:RegistEscapeEvent({name = name}, handler(name)) end
function pop(name) m:UnRegistEscapeEvent(handler(name)) end
)";

class GameEventManagerTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        ASSERT_TRUE(Run(kHandlers)) << FirstError();
    }
    // Runs `code`, then presses the back key; the handlers' notes.
    std::vector<std::string> Then(const std::string& code) {
        EXPECT_TRUE(Run(code)) << FirstError();
        gs::Input::Queue(gs::InputEvent::KeyDown(gs::KeyCode::Escape));
        Frames(1);
        std::vector<std::string> names;
        for (auto& n : TakeNotes()) names.push_back(n.substr(n.find(' ') + 1));
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(GameEventManagerTest, OnlyTheTopRegisteredHandlerIsCalled) {
    EXPECT_EQ(Then("push('A'); push('B')"), Names{"B"});
    EXPECT_EQ(Then(""), Names{"B"});  // stays on top until unregistered
    EXPECT_EQ(Then("pop('B')"), Names{"A"});
    EXPECT_EQ(Then("pop('A')"), Names{});  // empty: nothing
}

TEST_F(GameEventManagerTest, AHandlerUnregisteredLowerDownIsDroppedUncalled) {
    // Scripts see the stack top first, the marked entry still in it.
    ASSERT_TRUE(Run(R"(push('C'); push('A'); push('B'); pop('A')
        local seen = {}
        for i, e in ipairs(m:GetGameEventBehaviour()._escapeEventStack) do
            seen[i] = e.self.name .. (e.bAvalible and '' or ' marked')
        end
        assert(table.concat(seen, ', ') == 'B, A marked, C', table.concat(seen, ', ')))"))
        << FirstError();
    EXPECT_EQ(Then("pop('B')"), Names{"C"});
    ASSERT_EQ(mGeb->GetEscapeEventStack().size(), 1u);  // A was dropped on the way
}

TEST_F(GameEventManagerTest, AFunctionPushedTwiceIsUnregisteredOneEntryAtATime) {
    // On top: the top entry goes, the lower one stays registered.
    EXPECT_EQ(Then("push('A'); push('A'); pop('A')"), Names{"A"});
    EXPECT_EQ(mGeb->GetEscapeEventStack().size(), 1u);
    // Lower down: each call marks the next registered entry.
    EXPECT_EQ(Then("m:ClearEscapeEvent(); push('A'); push('A'); push('B'); pop('A'); pop('A'); pop('B')"), Names{});
    EXPECT_TRUE(mGeb->GetEscapeEventStack().empty());
}

TEST_F(GameEventManagerTest, TheBackKeyWorksWithGestureEventsOff) {
    EXPECT_EQ(Then("push('A'); m:SetEventEnable(false); assert(not m:IsEventEnable())"), Names{"A"});
}

TEST_F(GameEventManagerTest, AHandlerMayUnregisterItselfWhenCalled) {
    EXPECT_EQ(Then("push('A'); m:RegistEscapeEvent({}, function(self) note('closing'); m:UnRegistEscapeEvent(debug.getinfo(1, 'f').func) end)"),
              Names{"closing"});
    EXPECT_EQ(Then(""), Names{"A"});
}

TEST_F(GameEventManagerTest, UnregisteringNothingSaysSoAndChangesNothing) {
    EXPECT_EQ(Then("push('A'); m:UnRegistEscapeEvent(nil)"), Names{"A"});
    EXPECT_NE(mConsoleErrors.find("in callback is null"), std::string::npos);
    // A handler pushed without a function sits on top: unregistering says so.
    EXPECT_EQ(Then("m:RegistEscapeEvent({}, nil); pop('A')"), Names{});
    EXPECT_NE(mConsoleErrors.find("stack callBack is null"), std::string::npos);
    EXPECT_EQ(mGeb->GetEscapeEventStack().size(), 2u);
}

TEST_F(GameEventManagerTest, WithoutAnEventSystemObjectEveryCallDoesNothing) {
    gs::World::Main().DestroyImmediate(mObject);
    EXPECT_TRUE(Run(R"(
        assert(m:GetGameEventBehaviour() == nil)
        push('A'); pop('A'); m:ClearEscapeEvent()
        m:Subscriber({}, GameEventType.Click, function() end, false)
        m:UnSubscriber(handler('A'))
    )")) << FirstError();
}

}  // namespace
