// The screen's safe area stays on the screen and follows resolution
// changes; the frame rate the loop paces at follows the vertical sync.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"

namespace gs {
namespace {

TEST(Screen, TheSafeAreaStaysOnTheScreenAndScalesWithIt) {
    Screen::SetDeviceSize(1080, 2340);
    Screen::SetSafeArea({0, 100, 1080, 2140});
    EXPECT_EQ(Screen::safeArea(), glm::vec4(0, 100, 1080, 2140));
    Screen::SetResolution(540, 1170, true);
    EXPECT_EQ(Screen::safeArea(), glm::vec4(0, 50, 540, 1070));
    Screen::SetSafeArea({-10, 1000, 600, 500});
    EXPECT_EQ(Screen::safeArea(), glm::vec4(0, 1000, 540, 170));
    Screen::SetDeviceSize(0, 100);  // ignored, like the resolution
    EXPECT_EQ(Screen::width(), 540);
    Screen::SetDeviceSize(1080, 1920);
    EXPECT_EQ(Screen::safeArea(), glm::vec4(0, 0, 1080, 1920));
}

TEST(QualitySettings, TheVerticalSyncDecidesTheFrameRate) {
    const struct {
        int vSync;
        int target;
        int rate;
    } cases[] = {{1, 30, 60}, {2, 60, 30}, {0, 30, 30}, {0, -1, 60}};
    for (const auto& c : cases) {
        QualitySettings::SetVSyncCount(c.vSync);
        Application::SetTargetFrameRate(c.target);
        EXPECT_EQ(QualitySettings::EffectiveFrameRate(), c.rate) << c.vSync << " " << c.target;
    }
    QualitySettings::SetVSyncCount(7);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    QualitySettings::SetVSyncCount(1);
    Application::SetTargetFrameRate(-1);
}

}  // namespace
}  // namespace gs
