// The event system fed from the input state: UI events in the frames the
// input arrives, one pointer from the first finger or the mouse.
#include "engine/ui/StandaloneInputModule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"

namespace {

using Kind = gs::EventTriggerType;

// A 720x1280 overlay canvas with a box "B" over 310..410 x 590..690; every
// event the box takes is noted as "FRAME kind".
class StandaloneInputModuleTest : public ::testing::Test {
protected:
    // Both global states are cleared first, so objects and input left by an earlier test cannot
    // add entries to the log. The script's frame numbers can then be compared directly with the
    // frame counts that the handlers note.
    void SetUp() override {
        gs::World::ResetForTests();
        gs::Input::ResetForTests();
        gs::Screen::SetDeviceSize(720, 1280);
        auto* canvas = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
        canvas->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
        auto* box = gs::World::Main().CreateGameObject("B", canvas->transform(), true);
        static_cast<gs::RectTransform*>(box->transform())->sizeDelta = {100, 100};
        box->AddComponent<gs::Graphic>();
        auto* trigger = gs::EventTrigger::Get(box);
        const std::pair<Kind, const char*> kinds[] = {{Kind::PointerEnter, "enter"}, {Kind::PointerExit, "exit"},
                                                      {Kind::PointerDown, "down"},   {Kind::PointerUp, "up"},
                                                      {Kind::PointerClick, "click"}, {Kind::BeginDrag, "begin"},
                                                      {Kind::Scroll, "scroll"}};
        // The name is copied into each handler, which runs during later ticks, long after this
        // loop has ended. The handler also holds the fixture pointer, so it must not be called
        // once the fixture is gone.
        for (auto [kind, name] : kinds)
            trigger->AddEntry(kind, [this, n = std::string(name)](gs::PointerEventData& d) {
                mLog += (mLog.empty() ? "" : ", ") + std::to_string(gs::Time::frameCount()) + " " + n;
                // The cast drops any fraction, so the log shows a whole number of scroll units.
                if (n == "scroll") mLog += " " + std::to_string(static_cast<int>(d.scrollDelta.y));
            });
        mObject = gs::World::Main().CreateGameObject("EventSystem");
        mObject->AddComponent<gs::EventSystem>();
        mObject->AddComponent<gs::StandaloneInputModule>();
    }
    void TearDown() override {
        gs::World::ResetForTests();
        gs::Input::ResetForTests();
    }
    // Queues the script, ticks the world `frames` times and hands back the log, leaving it empty
    // for another call. `frames` has to reach past the last scripted frame, or its events are
    // missing from the result.
    std::string Play(const char* script, int frames) {
        gs::Input::Play(gs::InputScript::Parse(script, "case"));
        for (int i = 0; i < frames; ++i) gs::World::Main().Tick();
        return std::exchange(mLog, "");
    }

    std::string mLog;
    gs::GameObject* mObject = nullptr;
};

// Frame 3 logs nothing, since a finger held still raises none of the noted kinds.
TEST_F(StandaloneInputModuleTest, ATapOnTheBoxIsAClickInTheFramesTheFingerLandsAndLifts) {
    EXPECT_EQ(Play("f2 touch 0 down 360 640\nf4 touch 0 up", 5), "2 enter, 2 down, 4 up, 4 click");
}

// Finger 0 at (10, 10) is outside the box, so following it logs nothing. Finger 2 lands when no
// other finger is down and becomes the pointer, so its number need not be 0.
TEST_F(StandaloneInputModuleTest, OnlyTheFirstFingerIsThePointer) {
    // Finger 1 lands on the box while finger 0, elsewhere, is followed; once
    // 0 lifts, finger 1 is not taken up halfway through its touch.
    EXPECT_EQ(Play("f1 touch 0 down 10 10\nf2 touch 1 down 360 640\nf3 touch 0 up\nf5 touch 1 up\n"
                   "f7 touch 2 down 360 640\nf8 touch 2 up",
                   9),
              "7 enter, 7 down, 8 up, 8 click");
}

// x = 600 is beyond the box's right edge at 410, so frame 3 gives the exit, and the 240 pixel move
// also begins a drag. The release still goes to the box that was pressed, but without a click.
TEST_F(StandaloneInputModuleTest, TheMouseHoversPressesAndDragsOffTheBox) {
    EXPECT_EQ(Play("f1 mouse move 360 640\nf2 mouse down 360 640\nf3 mouse move 600 640\nf4 mouse up", 5),
              "1 enter, 2 down, 3 exit, 3 begin, 4 up");
}

// The turn in frame 1 comes before the mouse is over the box and is not noted. In frame 3 a wheel
// value of -0.2 arrives as a scroll delta of -2.
TEST_F(StandaloneInputModuleTest, TheWheelScrollsWhereTheMouseIs) {
    EXPECT_EQ(Play("f1 wheel 0.1\nf2 mouse move 360 640\nf3 wheel -0.2", 4), "2 enter, 3 scroll -2");
}

// Only the event system is switched off; the input module on the same object stays enabled.
TEST_F(StandaloneInputModuleTest, NothingWithoutAnEnabledEventSystem) {
    mObject->GetComponent<gs::EventSystem>()->SetEnabled(false);
    EXPECT_EQ(Play("f1 touch 0 down 360 640\nf2 touch 0 up", 3), "");
}

}  // namespace
