// Time, Screen, SystemInfo, PlayerPrefs, Debug and Application from a
// script, and their effects on the engine side.
#include "EngineScriptFixture.h"

#include "engine/core/Time.h"

namespace {

// Lets a script use the engine's services and then checks from C++ what it changed: application
// settings, saved preferences and console output. The first test passes its reference values in a
// global table, so that script and host compare the same frame; the second switches data
// directories to see which identifier comes back. TearDown puts back process-wide settings, which
// would otherwise carry over into the next test.
class ServicesScriptTest : public EngineScriptFixture {
protected:
    void TearDown() override {
        gs::Application::ClearQuitRequest();
        gs::Application::SetTargetFrameRate(60);
        gs::Application::SetRunInBackground(false);
        EngineScriptFixture::TearDown();
    }
};

TEST_F(ServicesScriptTest, ServicesFromAScript) {
    // Frames run before the table is filled. None may run between here and RunScript, or the
    // script would compare its clock with old values.
    Frames(3);
    lua_createtable(L(), 0, 4);
    lua_pushnumber(L(), gs::Time::deltaTime());
    lua_setfield(L(), -2, "deltaTime");
    lua_pushnumber(L(), gs::Time::time());
    lua_setfield(L(), -2, "time");
    lua_pushinteger(L(), gs::Time::frameCount());
    lua_setfield(L(), -2, "frameCount");
    lua_pushstring(L(), gs::Application::PersistentDataDir().c_str());
    lua_setfield(L(), -2, "dataDir");
    lua_setglobal(L(), "host");
    ASSERT_TRUE(RunScript("engine_services.lua")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();

    EXPECT_EQ(gs::Application::TargetFrameRate(), 30);
    EXPECT_TRUE(gs::Application::RunInBackground());
    EXPECT_EQ(gs::Application::SleepTimeout(), -1);
    EXPECT_TRUE(gs::Application::IsQuitRequested());
    EXPECT_EQ(gs::Application::ExitCode(), 3);
    EXPECT_EQ(gs::Screen::width(), 720);

    gs::Preferences::Reload();  // from the file the script saved
    EXPECT_EQ(gs::Preferences::GetInt("level"), 5);
    EXPECT_FLOAT_EQ(gs::Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(gs::Preferences::GetString("name"), "hero");

    EXPECT_EQ(Console(gs::ConsoleChannel::Info), std::vector<std::string>{"hello from a script\n"});
    EXPECT_EQ(Console(gs::ConsoleChannel::Warning), std::vector<std::string>{"42\n"});
    EXPECT_EQ(Console(gs::ConsoleChannel::Error), std::vector<std::string>{"(1.00, 2.00, 3.00)\n"});
}

// One id per data directory, kept there; the build setting overrides it.
TEST_F(ServicesScriptTest, DeviceIdIsKeptPerDataDirectory) {
    // Asks the script anew on each call, so the answer follows the directory set just before. A
    // failed script gives "<failed>", whose 8 characters cannot pass the check for 32.
    auto id = [this] {
        return Run("id = SystemInfo.deviceUniqueIdentifier") ? Global<std::string>("id") : std::string("<failed>");
    };
    const std::string first = id();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(gs::test::ReadFile(mTmp.path() / "data/device-id"), first + "\n");

    gs::Application::SetPersistentDataDir((mTmp.path() / "other").string());
    const std::string second = id();
    EXPECT_NE(second, first);
    gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
    EXPECT_EQ(id(), first);

    // The file is spoiled while its directory is current, so the test goes away and back before
    // asking again: the next read then follows a change of directory.
    gs::test::WriteFile(mTmp.path() / "data/device-id", "not an id\n");
    gs::Application::SetPersistentDataDir((mTmp.path() / "other").string());
    EXPECT_EQ(id(), second);
    gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
    const std::string remade = id();
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, first);

    ASSERT_TRUE(gs::BuildSettings::Set("device.id", "fixed-device"));
    EXPECT_EQ(id(), "fixed-device");
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

}  // namespace
