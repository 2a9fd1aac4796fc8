// The device from the build settings: screen size and density, the
// profile's safe area (refused when it is not four numbers on the screen),
// the sorting layers.
#include <gtest/gtest.h>

#include "boot/DeviceSettings.h"
#include "engine/core/Screen.h"
#include "engine/render/SortingLayer.h"
#include "shell/BuildSettings.h"

namespace gs {
namespace {

class DeviceSettingsTest : public ::testing::Test {
protected:
    // Settings, layers and screen size are process-wide. The size put back here is also what the
    // refusal test relies on, as it sets none itself.
    void TearDown() override {
        BuildSettings::ResetForTests();
        SortingLayer::SetLayers({});
        Screen::SetDeviceSize(1080, 1920);
    }
};

TEST_F(DeviceSettingsTest, TheProfilesSafeArea) {
    BuildSettings::Set("target.profile", "android");
    BuildSettings::Set("screen.width", "1080");
    BuildSettings::Set("screen.height", "2340");
    BuildSettings::Set("screen.dpi", "320");
    BuildSettings::Set("screen.safearea.android", "0, 100, 1080, 2140");
    BuildSettings::Set("screen.safearea.editor", "garbage");  // another profile's: not read
    BuildSettings::Set("render.sorting.layers", "Back,Default,Front");
    ASSERT_EQ(ApplyDeviceSettings(), std::nullopt);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2340);
    EXPECT_EQ(Screen::dpi(), 320.0f);
    EXPECT_EQ(Screen::safeArea(), glm::vec4(0, 100, 1080, 2140));
    // Front is the third of three names, so its position counted from zero, 2, is the expected
    // value.
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Front"), 2);
}

TEST_F(DeviceSettingsTest, ASafeAreaThatMakesNoSenseIsRefused) {
    BuildSettings::Set("target.profile", "editor");
    // Each entry breaks one rule on the 1080 by 1920 screen: too few numbers, a non-number, one
    // pixel too tall, a negative origin, zero width, a width beyond float range (about 3.4e38),
    // and too many numbers.
    for (const char* bad : {"0,0,1080", "0,0,1080,x", "0,0,1080,1921", "-1,0,10,10", "0,0,0,10", "0,0,1e40,10",
                            "0,0,10,10,10"}) {
        BuildSettings::Set("screen.safearea.editor", bad);
        auto error = ApplyDeviceSettings();
        ASSERT_TRUE(error) << bad;
        // The message has to name the offending key, including the profile's suffix.
        EXPECT_NE(error->find("screen.safearea.editor"), std::string::npos) << *error;
    }
    BuildSettings::Set("screen.safearea.editor", "");
    EXPECT_EQ(ApplyDeviceSettings(), std::nullopt);
    // The whole screen again: none of the refused areas has stuck.
    EXPECT_EQ(Screen::safeArea(), glm::vec4(0, 0, 1080, 1920));
}

}  // namespace
}  // namespace gs
