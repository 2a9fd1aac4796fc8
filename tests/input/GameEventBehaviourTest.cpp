// Gestures as scripts receive them: input scripts in, what the subscribers
// note out, frame by frame, on device and desktop profiles.
#include "InputFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

// subscribeAll(owner, block): one subscriber per kind, noting "Kind x y"
// (or "Zoom z") and checking that it gets its own table back.
const char* kSubscribers = R"(
local names = {[0] = "TouchDown", "TouchUp", "Click", "DoubleClick", "Move", "Zoom", "LongPressBegin", "LongPressEnd"}
function subscribeAll(owner, block)
    for kind = 0, 7 do
        GameEventManager.GetInstance():Subscriber(owner, GameEventType(kind), function(self, a)
            assert(rawequal(self, owner), "the subscriber's own table")
            if kind == GameEventType.Zoom then
                note(string.format("Zoom %.3f", a.zoom))
            else
                note(string.format("%s %g %g", names[kind], a.position.x, a.position.y))
            end
        end, block)
    end
end
)";

// Each test subscribes through Lua, plays an input script and compares the collected notes, so a
// failure shows both the wrong event and the wrong frame.
class GameEventBehaviourTest : public InputFixture {
protected:
    // The base set-up must come first, because it creates the Lua state that Run needs. The chunk
    // only defines subscribeAll, so nothing is subscribed until a test asks for it.
    void SetUp() override {
        InputFixture::SetUp();
        ASSERT_TRUE(Run(kSubscribers)) << FirstError();
    }
    // One fresh table owns all eight subscriptions, which is what lets the rawequal check in the
    // script hold for each kind. With block set, the subscribers are skipped for a press that
    // lands on UI.
    void SubscribeAll(bool block = false) {
        ASSERT_TRUE(Run(std::string("subscribeAll({}, ") + (block ? "true" : "false") + ")")) << FirstError();
    }
};

// One row of the table: a profile, the input to play and the notes it must give. The notes are
// compared in order, so the sequence of events inside a single frame is part of the expectation.
struct GestureCase {
    const char* name;
    const char* target;
    const char* script;
    // Must reach past the last expected note. The quick tap lifts in frame 3, is noted in frame 4
    // and runs for 6, so a stray late event would show up too.
    int frames;
    std::vector<std::string> want;
};

// The limits are bracketed by neighbouring rows. A second press 2/16 s after the release and about
// 14 pixels away is a double click, while one 30 pixels away or 5/16 = 0.3125 s later is not. Zoom
// is the change relative to the starting distance: fingers 100 apart that move to 125 give 0.250,
// and to 150 give 0.500. A starting distance of zero gives 0.000. The TouchUp of a multi-finger
// gesture carries the last single-touch position, or 0 0 if there was none.
TEST_F(GameEventBehaviourTest, GesturesFrameByFrame) {
    // Frames are 1/16 s apart: a press that lands in frame 1 has been held
    // 0.5 s in frame 9, and more in frame 10. A lifted finger is still
    // counted in the frame it lifts, so its release is seen a frame later;
    // the mouse button's release at once.
    const GestureCase cases[] = {
        {"quick tap", "android", "f1 touch 0 down 100 200\nf3 touch 0 up", 6,
         {"1 TouchDown 100 200", "1 Move 100 200", "4 TouchUp 100 200", "4 Click 100 200"}},
        {"held 0.6 s", "android", "f1 touch 0 down 10 10\nf11 touch 0 up", 13,
         {"1 TouchDown 10 10", "1 Move 10 10", "10 LongPressBegin 10 10", "12 TouchUp 10 10", "12 LongPressEnd 10 10"}},
        {"double tap", "android", "f1 touch 0 down 100 100\nf2 touch 0 up\nf5 touch 0 down 110 110\nf6 touch 0 up", 8,
         {"1 TouchDown 100 100", "1 Move 100 100", "3 TouchUp 100 100", "3 Click 100 100", "5 TouchDown 110 110",
          "5 DoubleClick 110 110", "5 Move 110 110", "7 TouchUp 110 110", "7 Click 110 110"}},
        {"second tap 30 pixels away", "android",
         "f1 touch 0 down 100 100\nf2 touch 0 up\nf5 touch 0 down 130 100\nf6 touch 0 up", 8,
         {"1 TouchDown 100 100", "1 Move 100 100", "3 TouchUp 100 100", "3 Click 100 100", "5 TouchDown 130 100",
          "5 Move 130 100", "7 TouchUp 130 100", "7 Click 130 100"}},
        {"second tap 0.31 s after the release", "android",
         "f1 touch 0 down 100 100\nf2 touch 0 up\nf8 touch 0 down 110 110\nf9 touch 0 up", 11,
         {"1 TouchDown 100 100", "1 Move 100 100", "3 TouchUp 100 100", "3 Click 100 100", "8 TouchDown 110 110",
          "8 Move 110 110", "10 TouchUp 110 110", "10 Click 110 110"}},
        {"desktop mouse press", "windows", "f1 mouse down 300 400\nf2 mouse move 310 400\nf4 mouse up", 5,
         {"1 TouchDown 300 400", "1 Move 300 400", "2 Move 310 400", "4 TouchUp 310 400", "4 Click 310 400"}},
        {"desktop wheel", "windows", "f2 wheel 0.1\nf3 wheel 0.0005\nf4 wheel -0.25", 5, {"2 Zoom 0.100", "4 Zoom -0.250"}},
        {"wheel on a device", "android", "f2 wheel 0.1", 3, {}},
        {"two fingers spreading after a tap", "android",
         "f1 touch 0 down 5 5\nf2 touch 0 up\n"
         "f5 touch 0 down 100 100\nf5 touch 1 down 200 100\nf6 touch 1 move 225 100\nf7 touch 1 move 250 100\n"
         "f8 touch 0 up\nf8 touch 1 up",
         10,
         // No long-press end at the gesture's end: none began in it.
         {"1 TouchDown 5 5", "1 Move 5 5", "3 TouchUp 5 5", "3 Click 5 5", "6 Zoom 0.250", "7 Zoom 0.500",
          "9 TouchUp 5 5"}},
        {"two fingers landing on one point", "android",
         "f1 touch 0 down 100 100\nf1 touch 1 down 100 100\nf2 touch 1 move 150 100\nf3 touch 0 up\nf3 touch 1 up", 5,
         {"2 Zoom 0.000", "4 TouchUp 0 0"}},
        {"three fingers", "android",
         "f1 touch 0 down 100 100\nf1 touch 1 down 200 100\nf1 touch 2 down 300 100\nf2 touch 1 move 250 100\n"
         "f3 touch 0 up\nf3 touch 1 up\nf3 touch 2 up",
         5, {"4 TouchUp 0 0"}},
        {"a long press becoming a two-finger gesture", "android",
         "f1 touch 0 down 50 50\nf11 touch 1 down 150 50\nf12 touch 1 move 200 50\nf13 touch 0 up\nf13 touch 1 up", 15,
         {"1 TouchDown 50 50", "1 Move 50 50", "10 LongPressBegin 50 50", "12 Zoom 0.500", "14 LongPressEnd 50 50",
          "14 TouchUp 50 50"}},
        {"back key during a press", "android",
         "f1 touch 0 down 100 100\nf3 key escape\nf3 touch 0 move 150 150\nf5 touch 0 up", 7,
         // Frame 3 looks at no touch; the next frame sees the move.
         {"1 TouchDown 100 100", "1 Move 100 100", "4 Move 150 150", "6 TouchUp 150 150", "6 Click 150 150"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each row first closes the previous world
        // and then opens a new one at frame 0. TearDown also puts the old console sink back;
        // without it SetUp would save this fixture's own sink as the old one.
        TearDown();
        SetUp();
        // This has to follow SetUp, which resets the build settings and selects android.
        Target(c.target);
        // Subscriptions do not carry over between rows, since SetUp resets the manager and makes a
        // new Lua state.
        SubscribeAll();
        Play(c.script, c.frames);
        // Taking the notes also empties the list, so the next row starts with none.
        EXPECT_EQ(TakeNotes(), c.want);
        EXPECT_TRUE(mErrors.empty()) << FirstError();
    }
}

// Turning events off silences the subscribers but not the recogniser: status, position and time
// stamps are read directly from it while no note arrives.
TEST_F(GameEventBehaviourTest, WithEventsOffTheStateStillFollowsTheTouches) {
    SubscribeAll();
    gs::GameEventManager::GetInstance().SetEventEnable(false);
    // The script is played once and spans all the Frames calls below, which stop at frames 1, 3
    // and 5.
    gs::Input::Play(gs::InputScript::Parse("f1 touch 0 down 100 100\nf2 touch 0 up\nf5 touch 0 down 110 110", "case"));
    Frames(1);
    EXPECT_EQ(mGeb->GetTouchStatus(), gs::GameEventBehaviour::TouchStatus::TouchDown);
    EXPECT_EQ(mGeb->GetTouchPosition(), glm::vec3(100, 100, 0));
    EXPECT_FLOAT_EQ(mGeb->GetTouchDownTimeStamp(), 1 * kStep);
    // Now at frame 3: the finger lifted in frame 2, and the release is seen one frame later.
    Frames(2);
    EXPECT_EQ(mGeb->GetTouchStatus(), gs::GameEventBehaviour::TouchStatus::TouchUp);
    EXPECT_FLOAT_EQ(mGeb->GetTouchUpTimeStamp(), 3 * kStep);
    // -1 stands for no press being held, so the release has cleared the time of the press.
    EXPECT_EQ(mGeb->GetTouchDownTimeStamp(), -1.0f);
    EXPECT_TRUE(TakeNotes().empty());

    // The release was kept while events were off: this press is a double click.
    gs::GameEventManager::GetInstance().SetEventEnable(true);
    // Frames 4 and 5. The press in frame 5 comes 2/16 = 0.125 s after the release seen in frame 3.
    Frames(2);
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"5 TouchDown 110 110", "5 DoubleClick 110 110", "5 Move 110 110"}));
}

// Blocking is decided per subscriber, so the same press is hidden from the blocking ones and still
// reaches the one that subscribed with false.
TEST_F(GameEventBehaviourTest, APressOverUiSkipsBlockingSubscribersButNotZoom) {
    // The wheel gives no Zoom on the android profile, so this test needs the desktop one.
    Target("windows");
    auto* canvas = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
    canvas->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
    auto* box = gs::World::Main().CreateGameObject("Box", canvas->transform(), true);
    static_cast<gs::RectTransform*>(box->transform())->sizeDelta = {100, 100};  // centred: 310..410 x 590..690
    box->AddComponent<gs::Graphic>();
    SubscribeAll(true);
    ASSERT_TRUE(Run("GameEventManager.GetInstance():Subscriber({}, GameEventType.TouchDown, "
                    "function(_, a) note('unblocked down') end, false)"))
        << FirstError();

    // The first press hits the centre of the box on the 720x1280 screen, and the wheel turns while
    // it is held. The second press, at 100 100, is clear of the box.
    Play("f1 mouse down 360 640\nf2 wheel 0.5\nf3 mouse up\nf5 mouse down 100 100\nf6 mouse up", 6);
    // The second press started off the UI, so the mark left by the first one must be gone.
    EXPECT_TRUE(mGeb->IsTouchOnUi() == false);
    // The blocked press loses its Move, TouchUp and Click as well as its TouchDown. Within frame 5
    // the blocking TouchDown subscriber is noted first because it subscribed first.
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"1 unblocked down", "2 Zoom 0.500", "5 TouchDown 100 100",
                                                     "5 unblocked down", "5 Move 100 100", "6 TouchUp 100 100",
                                                     "6 Click 100 100"}));
    EXPECT_NE(mConsole.find("[Game Event]: touch on Box"), std::string::npos) << mConsole;
}

// The function itself is the key of a subscription, whatever the owner table or the event kind.
TEST_F(GameEventBehaviourTest, AFunctionIsSubscribedOnceAndUnsubscribedByItself) {
    ASSERT_TRUE(Run(R"(
        local m = GameEventManager.GetInstance()
        function onClick(self, a) note("click") end
        m:Subscriber({}, GameEventType.Click, onClick, false)
        m:Subscriber({}, GameEventType.TouchDown, onClick, false)   -- kept out: the first stays
        m:Subscriber({}, GameEventType.TouchDown, nil, false)       -- no function: nothing
        local count = 0
        for id, ev in pairs(m:GetGameEventBehaviour():GetGameEventMap()) do
            count = count + 1
            assert(ev.gameEventType == GameEventType.Click and ev.callBack == onClick and ev.blockByUi == false)
        end
        assert(count == 1, "one subscription, got " .. count)
    )")) << FirstError();
    // The press in frame 1 must stay silent, which shows that the TouchDown subscription was
    // refused.
    Play("f1 touch 0 down 10 10\nf2 touch 0 up", 4);
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{"3 click"});

    ASSERT_TRUE(Run("GameEventManager.GetInstance():UnSubscriber(onClick)")) << FirstError();
    EXPECT_TRUE(mGeb->GetGameEventMap().empty());
    // Script frames count from the start of the world. Four frames have passed, so f5 is the first
    // frame of this run.
    Play("f5 touch 0 down 10 10\nf6 touch 0 up", 4);
    EXPECT_TRUE(TakeNotes().empty());
}

// Subscribers act on the list while it is being walked. The first one removes second before its
// turn, so second is not called, and the error in the third does not keep the last from running.
TEST_F(GameEventBehaviourTest, CallbacksMayChangeSubscriptionsFailOrDestroyTheRecogniser) {
    ASSERT_TRUE(Run(R"(
        local m = GameEventManager.GetInstance()
        function second(self, a) note("second") end
        m:Subscriber({}, GameEventType.TouchDown, function() note("first"); m:UnSubscriber(second) end, false)
        m:Subscriber({}, GameEventType.TouchDown, second, false)
        m:Subscriber({}, GameEventType.TouchDown, function() error("broken subscriber") end, false)
        m:Subscriber({}, GameEventType.TouchDown, function() note("last") end, false)
        m:Subscriber({}, GameEventType.TouchUp, function()
            note("up"); GameObject.DestroyImmediate(m:GetGameEventBehaviour().gameObject)
        end, false)
        m:Subscriber({}, GameEventType.Click, function() note("click after destroy") end, false)
    )")) << FirstError();
    Play("f1 touch 0 down 10 10\nf2 touch 0 up", 4);
    // The release and its Click belong to the same frame, but the TouchUp subscriber destroys the
    // recogniser's object, so the Click is not delivered.
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"1 first", "1 last", "3 up"}));
    ASSERT_EQ(mErrors.size(), 1u);
    EXPECT_NE(mErrors[0].find("broken subscriber"), std::string::npos);
    EXPECT_EQ(gs::World::Main().Find("EventSystem"), nullptr);
}

}  // namespace
