// The input state frame by frame: phases, edges, and what a played script
// delivers in which frame.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "support/TestSupport.h"

namespace gs {
namespace {

class InputTest : public ::testing::Test {
protected:
    // World, Input and the quit request are static state shared by all tests, so they are reset
    // before each one; the last two are reset again afterwards.
    void SetUp() override {
        // With a fixed step of 1/60 s a script time turns into a predictable frame: 0.10 s is
        // frame 6.
        World::ResetForTests(1.0 / 60.0);
        Input::ResetForTests();
        Application::ClearQuitRequest();
    }
    void TearDown() override {
        Input::ResetForTests();
        Application::ClearQuitRequest();
    }
    static void Tick() { World::Main().Tick(); }
    // Queues the event and runs one frame. Events queued before this call land in the same frame,
    // which the tests use to combine several.
    static void Apply(const InputEvent& e) {
        Input::Queue(e);
        Tick();
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesAndIsGoneTheFrameAfterItEnds) {
    Apply(InputEvent::TouchDown(1, {100, 200}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));

    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Both moves fall into one frame: the finger goes from 100,200 by way of 105,200 to 110,190,
    // so the delta covers the whole way and not just the last step.
    Input::Queue(InputEvent::TouchMove(1, {105, 200}));
    Apply(InputEvent::TouchMove(1, {110, 190}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(110, 190));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -10));  // both moves of the frame

    Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Apply(InputEvent::TouchUp(1));
    ASSERT_EQ(Input::touchCount(), 1);  // still counted in the frame it lifts
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    // An index equal to the count throws, so callers have to check touchCount first.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TouchesOfOneFrameKeepBeganAndLandingOrder) {
    Input::Queue(InputEvent::TouchDown(7, {1, 1}));
    Input::Queue(InputEvent::TouchMove(7, {5, 5}));
    Input::Queue(InputEvent::TouchDown(2, {9, 9}));
    Input::Queue(InputEvent::TouchMove(3, {0, 0}));  // not down: nothing
    Input::Queue(InputEvent::TouchUp(4));            // not down: nothing
    Tick();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // Began wins over Moved within the landing frame, while the position is already that of the
    // move.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(5, 5));
    // The index follows the order of landing, not the finger number: 7 comes before 2.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

    // Lifting the first finger makes the second one the first touch.
    Apply(InputEvent::TouchUp(7));
    // The lifted finger still holds index 0 in its Ended frame; it takes this extra frame for
    // finger 2 to move up.
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    // A down for a finger that is down starts a new touch there.
    Apply(InputEvent::TouchDown(2, {50, 50}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 50));

    // Down and up in one frame: ended at once, gone in the next.
    Input::ResetForTests();
    Input::Queue(InputEvent::TouchDown(1, {3, 3}));
    Apply(InputEvent::TouchUp(1));
    // Such a tap shows Ended in its only frame, so code that waits for Began does not see it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ButtonEdgesKeysAndWheelLastOneFrame) {
    Apply(InputEvent::MouseDown({300, 400}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 400, 0));

    Apply(InputEvent::MouseMove({310, 400}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(310, 400, 0));

    Input::Queue(InputEvent::KeyDown(KeyCode::Escape));
    // The two steps of one frame add up: 0.1 and 0.1 are read as 0.2 below.
    Input::Queue(InputEvent::Wheel(0.1f));
    Input::Queue(InputEvent::Wheel(0.1f));
    Apply(InputEvent::MouseUp());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(310, 400, 0));  // stays where it was let go
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseScrollWheel), 0.2f);
    // An axis that nothing feeds reads as 0 and does not throw.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    Tick();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::GetAxis(Input::kMouseScrollWheel), 0.0f);
}

// Every applied event with the frame it was applied in.
std::vector<std::pair<long long, std::string>> Trace(const InputScript& script, int frames) {
    std::vector<std::pair<long long, std::string>> out;
    // FormatLine with frame 0 starts with "f0 ", and substr(3) cuts those three characters off, so
    // "f0 mouse up" is kept as "mouse up".
    Input::SetRecorder([&](const InputEvent& e) { out.emplace_back(Time::frameCount(), InputScript::FormatLine(0, e).substr(3)); });
    Input::Play(script);
    for (int i = 0; i < frames; ++i) World::Main().Tick();
    // The recorder refers to the local list, so it has to be removed before this function returns.
    Input::SetRecorder(nullptr);
    return out;
}

TEST_F(InputTest, ScriptEventsApplyInTheFirstFrameThatReachesThemInFileOrder) {
    auto script = InputScript::Parse(
        "0.10 touch 1 down 100 200\n"  // 6/60 s: frame 6
        "f6   wheel 0.5\n"             // same frame, after it in the file
        "0.05 key escape\n"            // earlier than the line above it: frame 3
        "f2   mouse down 1 2\n"
        "0    mouse up\n",             // the first frame
        "in.txt");
    auto trace = Trace(script, 10);
    // Ordered by frame, and by file order within frame 6. Time 0 belongs to frame 1, the first
    // that is ticked.
    std::vector<std::pair<long long, std::string>> want = {
        {1, "mouse up"}, {2, "mouse down 1 2"}, {3, "key escape"}, {6, "touch 1 down 100 200"}, {6, "wheel 0.5"}};
    EXPECT_EQ(trace, want);
}

TEST_F(InputTest, QuitAsksTheApplicationToQuitAfterTheFrame) {
    Input::Play(InputScript::Parse("f3 quit\n", "in.txt"));
    World::Main().Tick();
    World::Main().Tick();
    // Two frames have run and the event is due in the third, so the request must not be there yet.
    EXPECT_FALSE(Application::IsQuitRequested());
    World::Main().Tick();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);
}

TEST_F(InputTest, ARecordingPlaysBackTheSameEventsInTheSameFrames) {
    auto script = InputScript::Parse(
        "0.10 touch 1 down 100.25 200\n0.20 touch 1 move 110 -3.5\n0.30 touch 1 up\nf40 touch 2 down 500 500\n"
        "f41 touch 2 up\n1.5 key escape\n1.6 wheel 0.1\nf120 mouse down 300 400\nf121 mouse move 310 400\n"
        "f130 mouse up\n",
        "in.txt");
    test::TempDir dir;
    std::string path = (dir.path() / "rec.txt").string();
    std::vector<std::pair<long long, std::string>> played;
    {
        // The inner scope destroys the recorder before the file is loaded again below.
        InputRecorder rec(path);
        Input::SetRecorder([&](const InputEvent& e) {
            rec.Record(Time::frameCount(), e);
            played.emplace_back(Time::frameCount(), InputScript::FormatLine(0, e).substr(3));
        });
        Input::Play(script);
        // The last event is due in frame 130 and 1.6 s is frame 96, so 140 frames reach all of
        // them.
        for (int i = 0; i < 140; ++i) World::Main().Tick();
        // Removed while rec still exists, because the callback holds a reference to it.
        Input::SetRecorder(nullptr);
    }
    ASSERT_EQ(played.size(), 10u);

    // The world restarts so that frame numbers count from the beginning again; otherwise the two
    // traces could not be compared.
    World::ResetForTests(1.0 / 60.0);
    Input::ResetForTests();
    EXPECT_EQ(Trace(InputScript::Load(path), 140), played);
}

TEST(InputRecorderTest, AnUnwritablePathIsRefused) {
    test::TempDir dir;
    // The constructor itself throws, so a bad path shows up before the first event is recorded.
    EXPECT_THROW(InputRecorder((dir.path() / "no/such/dir/rec.txt").string()), InputScriptError);
}

}  // namespace
}  // namespace gs
