// Preferences persist as prefs.json in the writable data directory; a damaged
// file is ignored with an error.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/EngineTestUtil.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataDir(dir.str());
        Preferences::Reload();
    }
    void TearDown() override {
        Application::SetPersistentDataDir("");
        Preferences::Reload();
    }
    TempDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveAReload) {
    Preferences::SetInt("level", 7);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "Ünï");
    Preferences::SetString("gone", "x");
    Preferences::DeleteKey("gone");
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("level"), 7);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetFloat("level"), 7.0f);  // an integer reads as a number
    EXPECT_EQ(Preferences::GetString("name"), "Ünï");
    EXPECT_FALSE(Preferences::HasKey("gone"));
    // Missing keys and values of another kind give the default.
    EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
    EXPECT_EQ(Preferences::GetInt("name", -1), -1);
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_EQ(Preferences::GetString("level", "d"), "d");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));

    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("level"));
}

TEST_F(PreferencesTest, ADamagedFileIsIgnoredWithAnError) {
    for (const char* bad : {"{\"level\": ", "[1, 2]", "\x01\x02"}) {
        WriteFile(dir.path() / "prefs.json", bad);
        Preferences::Reload();
        ConsoleCapture console;
        EXPECT_EQ(Preferences::GetInt("level", 3), 3) << bad;
        ASSERT_EQ(console.errors.size(), 1u) << bad;
        EXPECT_NE(console.errors[0].find("prefs.json"), std::string::npos);
        // The next change writes a sound file again.
        Preferences::SetInt("level", 4);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("level"), 4);
    }
}

}  // namespace
}  // namespace gs::test
