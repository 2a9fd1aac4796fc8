// Preferences persist as prefs.json in the writable data directory, whatever
// bytes they hold; a damaged file is moved aside with an error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/EngineTestUtil.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

// Preferences are reached through static calls, so the directory and the loaded values outlive a
// test. The fixture resets both around each test, and since gtest builds a new fixture object per
// test, dir starts out new as well.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataDir(dir.str());
        Preferences::Reload();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the static state lets go of
        // dir's path while dir still exists.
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
    // Without the reload the getters could answer from memory, and the checks below would not show
    // that anything reached the file.
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("level"), 7);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetFloat("level"), 7.0f);  // an integer reads as a number
    EXPECT_EQ(Preferences::GetString("name"), "Ünï");
    EXPECT_FALSE(Preferences::HasKey("gone"));
    // Missing keys and values of another kind give the default.
    EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
    EXPECT_EQ(Preferences::GetInt("name", -1), -1);
    // A stored 0.25 is not cut down to 0; it counts as a value of another kind.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_EQ(Preferences::GetString("level", "d"), "d");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));

    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("level"));
}

TEST_F(PreferencesTest, AnyBytesAreKeptAsTheyWereSet) {
    // None of these is valid UTF-8 or plain text: 0xe9 opens a sequence that nothing continues,
    // 0xff and 0xfe do not occur in UTF-8, and 0xc3 lacks its second byte. The key with a leading
    // NUL needs the explicit length 2, as a plain C string would end before the k.
    const std::string latin1 = "caf\xe9", broken = "\xff\xfe\xc3", nulKey = std::string("\0k", 2);
    Preferences::SetString("name", latin1);
    Preferences::SetString(broken, "value of a key that is not UTF-8");
    Preferences::SetString(nulKey, "");
    Preferences::SetInt("after", 5);  // later writes still work
    EXPECT_EQ(Preferences::GetString("name"), latin1);

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("name"), latin1);
    EXPECT_EQ(Preferences::GetString(broken), "value of a key that is not UTF-8");
    EXPECT_TRUE(Preferences::HasKey(nulKey));
    EXPECT_EQ(Preferences::GetInt("after"), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
    // The file is JSON text a person can read.
    EXPECT_TRUE(nlohmann::json::accept(ReadFile(dir.path() / "prefs.json")));
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideWithOneError) {
    std::string deep;
    // The result is well-formed JSON of 1,200,001 bytes, so what makes it damaged is its depth
    // alone. A reader that recursed per level could run out of stack here.
    for (int i = 0; i < 200000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(200000, '}');
    // The text "directory" is a marker and not file content: that round puts a directory where the
    // file should be.
    for (std::string bad : {std::string("{\"level\": "), std::string("[1, 2]"), std::string("\x01\x02"), deep,
                            std::string("directory")}) {
        // A round ends with a sound prefs.json written by SetInt, which would block the directory
        // of the same name in the last round.
        std::filesystem::remove_all(dir.path() / "prefs.json");
        if (bad == "directory") {
            WriteFile(dir.path() / "prefs.json" / "inside", "x");
        } else {
            WriteFile(dir.path() / "prefs.json", bad);
        }
        Preferences::Reload();
        // The capture begins after Reload and still has to see the error, so the file is read at
        // the first lookup and not by Reload itself.
        ConsoleCapture console;
        EXPECT_EQ(Preferences::GetInt("level", 3), 3) << bad.substr(0, 16);
        ASSERT_EQ(console.errors.size(), 1u) << bad.substr(0, 16);
        EXPECT_NE(console.errors[0].find("prefs.json"), std::string::npos);
        // Kept beside, as it was.
        if (bad == "directory") {
            EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json.damaged" / "inside"));
        } else {
            // Rounds share one name for the damaged copy, so a later copy has to replace the
            // earlier one.
            EXPECT_EQ(ReadFile(dir.path() / "prefs.json.damaged"), bad);
        }
        // The next change writes a sound file again.
        Preferences::SetInt("level", 4);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("level"), 4);
        EXPECT_TRUE(console.errors.size() == 1u);
    }
}

}  // namespace
}  // namespace gs::test
