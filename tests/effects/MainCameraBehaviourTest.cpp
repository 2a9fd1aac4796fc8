// The main camera fitted to screens and safe areas, and its zooms.
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/MainCameraBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

namespace gs {
namespace {

// Checks how the camera's orthographic size and viewport follow from the screen and its safe area,
// how zooms change that size, and what is logged. Fit sets the screen, builds a new camera object
// and ticks once, and the tests then read the results. Screen and console sink are process-wide,
// so TearDown puts them back for later tests.
class MainCameraBehaviourTest : public test::EffectsTest {
protected:
    void SetUp() override {
        test::EffectsTest::SetUp();
        Application::SetPersistentDataDir(mTmp.str());
        LogManager::ResetForTests();
        // The text is copied because a string_view does not own its characters.
        mOld = Console::SetSink([this](ConsoleChannel, std::string_view text) { console.emplace_back(text); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        Console::SetSink(mOld);
        LogManager::ResetForTests();
        Screen::SetDeviceSize(1080, 1920);
        test::EffectsTest::TearDown();
    }
    Camera* Fit(int w, int h, glm::vec4 safe) {
        Screen::SetDeviceSize(w, h);
        Screen::SetSafeArea(safe);
        // The size of 1 differs from the sizes the tests expect, so a match shows that the
        // behaviour wrote it.
        GameObject* go = Make(R"({"name": "Main Camera", "components": [{"type": "Camera",
            "fields": {"orthographicSize": 1}}, {"type": "MainCameraBehaviour"}]})");
        Ticks(1);
        fit = go->GetComponent<MainCameraBehaviour>();
        return go->GetComponent<Camera>();
    }
    test::TempDir mTmp;
    Console::Sink mOld;
    std::vector<std::string> console;
    MainCameraBehaviour* fit = nullptr;
};

TEST_F(MainCameraBehaviourTest, SizesAndViewportsForScreensAndSafeAreas) {
    struct Case {
        int w, h;
        glm::vec4 safe;
        float size;
        glm::vec4 viewport;
    };
    // The size is the larger of 6.67 and 3.75 / aspect, with the aspect taken from the safe area.
    // For 1080x2106 that is 3.75 / 0.51282 = 7.3125, and the viewport is the inset as a share of
    // the screen: 117 / 2340 = 0.05 up, 2106 / 2340 = 0.9 high.
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, 6.67f, {0, 0, 1, 1}},               // the design aspect: the height fits
        {1080, 2340, {0, 0, 1080, 2340}, 8.125f, {0, 0, 1, 1}},              // narrower: the width fits
        {1080, 2340, {0, 117, 1080, 2106}, 7.3125f, {0, 0.05f, 1, 0.9f}},   // top and bottom insets
        {1080, 1920, {108, 0, 972, 1920}, 7.4074074f, {0, 0, 0.9f, 1}},     // a left inset still starts at 0
        {1440, 1920, {0, 0, 1440, 1920}, 6.67f, {0, 0, 1, 1}},               // wider: the height fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " safe " << c.safe.z << "x" << c.safe.w);
        Camera* camera = Fit(c.w, c.h, c.safe);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(fit->GetOrthographicSize(), c.size, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(camera->rect[i], c.viewport[i], 1e-6f);
    }
}

TEST_F(MainCameraBehaviourTest, ZoomsScaleTheBaseSize) {
    Camera* camera = Fit(1080, 1920, {0, 0, 1080, 1920});
    fit->Resize();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.335f);
    // The factor applies to the base size, not to the current one: 6.67 * 1.5 = 10.005, although
    // the size was 3.335 just before.
    fit->Resize(1.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.005f);
    fit->ResizeBack(2.0f);
    float back = camera->orthographicSize;
    fit->Revert();
    EXPECT_FLOAT_EQ(back, camera->orthographicSize);
    fit->ResizeBack(0.5f);
    fit->ResetAll();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.67f);
    EXPECT_FLOAT_EQ(fit->GetOrthographicSize(), 6.67f);
}

TEST_F(MainCameraBehaviourTest, TheDebugLineAndAScreenWithNoHeight) {
    Fit(1080, 1920, {0, 0, 1080, 1920});
    ASSERT_FALSE(console.empty());
    // The logged camera height is 200 times the size: 6.67 gives 1334 here, and 8.125 gives 1625
    // below.
    EXPECT_NE(console.back().find("[DEBUG]:[Screen]: resolutionRatio:1080x1920, aspectRatio:0.5625 "
                                  "[Camera]: resolutionRatio:750.375x1334 orthographicSize:6.67"),
              std::string::npos)
        << console.back();
    Fit(1080, 2340, {0, 0, 1080, 2340});
    EXPECT_NE(console.back().find("aspectRatio:0.4615385 [Camera]: resolutionRatio:615.6923x1625 orthographicSize:8.125"),
              std::string::npos)
        << console.back();

    // Cleared first, so that an empty console proves this fit logged nothing. With a safe height
    // of 0 there is no aspect to divide by, and the camera gets 6.67 and the full viewport.
    console.clear();
    Camera* camera = Fit(1080, 1920, {0, 0, 1080, 0});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.67f);
    EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(console.empty());
}

}  // namespace
}  // namespace gs
