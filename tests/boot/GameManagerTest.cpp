/*
 * Checks the manager that hands out the root objects of a booted game and switches the frame rate
 * overlay. The overlay tests look at the component on the root object and at the labels drawn in
 * the last frame, so they need Boot first and, for the labels, enough frames to complete a
 * measurement.
 */
#include "boot/FpsDisplay.h"
#include "BootFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/GUI.h"

namespace {

class GameManagerTest : public BootFixture {};

TEST_F(GameManagerTest, FindsTheRootObjects) {
    MainScript("function GameInit() end function GameExit() end");
    Boot();
    auto& gm = gs::GameManager::GetInstance();
    ASSERT_NE(gm.GetGameObject(), nullptr);
    EXPECT_EQ(gm.GetGameBehaviour(), Root());
    ASSERT_NE(gm.GetUiCamera(), nullptr);
    EXPECT_EQ(gm.GetUiCamera()->GetName(), "Camera");
    EXPECT_NE(gm.GetUISystem(), nullptr);
    EXPECT_NE(gm.GetUICanvas(), nullptr);
    EXPECT_FLOAT_EQ(gm.GetDevWidthSize(), 7.5f);
    EXPECT_FLOAT_EQ(gm.GetDevHeightSize(), 13.34f);
    gm.GameExit();
    EXPECT_TRUE(gs::Application::IsQuitRequested());
}

TEST_F(GameManagerTest, TheOverlayIsAddedOnceAndSwitched) {
    Boot();
    auto& gm = gs::GameManager::GetInstance();
    // Passing true counts inactive overlays too, so a hidden duplicate would show up.
    auto overlays = [&] { return gm.GetGameObject()->GetComponentsInChildren<gs::FpsDisplay>(true).size(); };
    gm.EnableDiplayInfo(false);
    EXPECT_EQ(overlays(), 0u);
    gm.EnableDiplayInfo(true);
    gm.EnableDiplayInfo(true);
    EXPECT_EQ(overlays(), 1u);
    gm.EnableDiplayInfo(false);
    // Switching off keeps the component and only disables it.
    EXPECT_FALSE(gm.GetGameObject()->GetComponent<gs::FpsDisplay>()->GetEnabled());
}

TEST_F(GameManagerTest, TheOverlayShowsWholeFramesPerSecond) {
    // 59 frames in 1.01 s: 58.4 per second, shown as 58.
    gs::World::ResetForTests(1.01 / 59.0);
    Boot();
    gs::GameManager::GetInstance().EnableDiplayInfo(true);
    // One frame to begin and 59 counted ones make up the 1.01 s measurement.
    Frames(60);  // the overlay starts counting in the frame after it was added
    const auto& labels = gs::GUI::Labels();
    bool shown = false;
    for (const auto& l : labels) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that skips other labels.
        if (l.text.rfind("FPS: ", 0) != 0) continue;
        shown = true;
        EXPECT_EQ(l.text, "FPS: 58");
        EXPECT_EQ(l.style.fontSize, 32);
        EXPECT_FLOAT_EQ(l.style.textColor.g, 0.5f);
    }
    EXPECT_TRUE(shown);
}

}  // namespace
