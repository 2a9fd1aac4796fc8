/*
 * Drives the root component through booted games and checks when the script's GameInit,
 * LuaMainTick, GamePause, GameResume and GameExit are called. The scripts count their own calls in
 * Lua globals, which the tests read back after stepping frames. Further tests cover script errors,
 * the clean-up interval, profiles that wait for an updater, and the device and preference values
 * applied at creation. Settings and files have to be in place before Boot, because creating the
 * root already acts on them.
 */
#include "BootFixture.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"

namespace {

// GameInit copies the tick count, so ticksAtInit stays 0 only if no tick came before it. lastMs
// starts at -1, a value no real frame gives.
constexpr const char* kCounting = R"(
inits, ticks, lastMs, pauses, resumes, exits = 0, 0, -1, 0, 0, 0
function GameInit() inits = inits + 1; ticksAtInit = ticks end
function LuaMainTick(ms) ticks = ticks + 1; lastMs = ms end
function GamePause() pauses = pauses + 1 end
function GameResume() resumes = resumes + 1 end
function GameExit() exits = exits + 1 end
)";

class GameBehaviourTest : public BootFixture {};

TEST_F(GameBehaviourTest, GameInitBeforeTheFirstFrameThenTicksInMilliseconds) {
    MainScript(kCounting);
    Boot();
    EXPECT_FALSE(Root()->IsGameLogicStarted());  // at creation only the device steps ran
    Frames(1);
    ASSERT_TRUE(Root()->IsGameLogicStarted());
    EXPECT_EQ(Global("inits"), 1);
    EXPECT_EQ(Global("ticksAtInit"), 0);
    EXPECT_EQ(Global("ticks"), 1);
    // One frame of 1/60 s is 16.67 ms: the script receives milliseconds, while the world counts in
    // seconds.
    EXPECT_NEAR(Global("lastMs"), 16.67, 0.01);
    Frames(9);
    EXPECT_EQ(Global("ticks"), 10);
}

TEST_F(GameBehaviourTest, PauseResumeAndExitReachTheScript) {
    MainScript(kCounting);
    Boot();
    gs::World::Main().SetPaused(true);  // before the game logic: nothing to call
    gs::World::Main().SetPaused(false);
    Frames(1);
    gs::World::Main().SetPaused(true);
    gs::World::Main().SetPaused(false);
    EXPECT_EQ(Global("pauses"), 1);
    EXPECT_EQ(Global("resumes"), 1);
    // Destroying the world's objects stands for quitting here; GameExit is called as the root
    // goes.
    gs::World::Main().DestroyAll();
    EXPECT_EQ(Global("exits"), 1);
}

// The script destroying the root object at once, from "GameInit" or from
// "GameExit" (at quit): each runs at most once and nothing touches the freed
// root. A root gone during "GameInit" never started its logic: no tick, no exit.
TEST_F(GameBehaviourTest, TheScriptDestroyingTheRootAtOnce) {
    const std::string kill = "GameObject.DestroyImmediate(GameManager.GetInstance():GetGameObject())";
    struct Case {
        const char* in;
        double exits;
    };
    // The second field is the expected number of GameExit calls: none when the root died during
    // GameInit, one when it dies in GameExit itself.
    for (const Case& c : {Case{"GameInit", 0}, Case{"GameExit", 1}}) {
        SCOPED_TRACE(c.in);
        // Both cases share one fixture, so the world, the Lua state and the manager are renewed by
        // hand; otherwise the second case would begin with the first one's globals.
        gs::World::ResetForTests(1.0 / 60.0);
        gs::LuaManager::ResetForTests();
        gs::GameManager::ResetForTests();
        // The counting function is kept in a local before the global is redefined, so the new
        // version counts first and then destroys the root.
        MainScript(std::string(kCounting) + "local inner = " + c.in + "\nfunction " + c.in +
                   "() inner(); " + kill + " end\n");
        Boot();
        Frames(3);
        EXPECT_EQ(Global("inits"), 1);
        EXPECT_EQ(Global("ticks"), std::string(c.in) == "GameInit" ? 0 : 3);
        gs::World::Main().DestroyAll();
        EXPECT_EQ(Global("exits"), c.exits);
        EXPECT_EQ(Root(), nullptr);
    }
}

TEST_F(GameBehaviourTest, MissingGameInitIsSkippedWithOneErrorLine) {
    MainScript("function LuaMainTick(ms) ticks = (ticks or 0) + 1 end");
    Boot();
    Frames(3);
    EXPECT_EQ(Count("[ERROR]:main script defines no function GameInit"), 1);
    EXPECT_EQ(Global("ticks"), 3);
    gs::World::Main().DestroyAll();
    // The missing exit function is reported only when the root goes, not at boot.
    EXPECT_EQ(Count("[ERROR]:main script defines no function GameExit"), 1);
}

TEST_F(GameBehaviourTest, AnErrorInGameInitIsLoggedAndTicksGoOn) {
    MainScript(R"(
function GameInit() error("init exploded") end
function LuaMainTick(ms) ticks = (ticks or 0) + 1; if ticks == 2 then error("tick exploded") end end
)");
    Boot();
    Frames(4);
    EXPECT_EQ(Count("init exploded"), 1);
    EXPECT_EQ(Count("tick exploded"), 1);
    // The second tick raises after its increment, so it still counts, and ticks 3 and 4 follow as
    // usual.
    EXPECT_EQ(Global("ticks"), 4);
    EXPECT_TRUE(Root()->IsGameLogicStarted());
    std::string log = gs::test::ReadFile(mTmp.path() / "data/resources/game.log");
    EXPECT_NE(log.find(" [ERROR]:"), std::string::npos);
    EXPECT_NE(log.find("init exploded"), std::string::npos);
}

TEST_F(GameBehaviourTest, AMissingMainModuleIsLoggedAndTheGameGoesOn) {
    Boot();
    Frames(2);
    // A missing script costs two lines: one from the module lookup, one naming the resource path
    // that was tried.
    EXPECT_EQ(Count("module 'frameworks.luamain' not found"), 1);
    EXPECT_EQ(Count("missing resource {asset_path : encrypts/frameworks/luamain.txt"), 1);
    EXPECT_TRUE(Root()->IsGameLogicStarted());
}

TEST_F(GameBehaviourTest, CleanUpCadenceFollowsTheInterval) {
    MainScript(kCounting);
    // Replaces the 1/60 s world from SetUp, and must come before Boot so that the scene is loaded
    // into the new one.
    gs::World::ResetForTests(0.4);
    Boot();
    std::vector<float> steps;
    for (int i = 0; i < 9; ++i) {
        // The stored time changes only in a frame where the step ran, so comparing it around a
        // single frame detects each run.
        float before = gs::GameBehaviour::mLastGCTime;
        Frames(1);
        if (gs::GameBehaviour::mLastGCTime != before) steps.push_back(gs::GameBehaviour::mLastGCTime);
    }
    // Times 0.4 .. 3.6: the step runs at 1.2, 2.4, 3.6 (strictly more than 1 s apart).
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 1.2f, 1e-4);
    EXPECT_NEAR(steps[2], 3.6f, 1e-4);

    // With an interval of zero each 0.4 s frame is longer than the interval, so all five frames
    // run the step.
    Root()->mGCInterval = 0.0f;
    int changes = 0;
    for (int i = 0; i < 5; ++i) {
        float before = gs::GameBehaviour::mLastGCTime;
        Frames(1);
        changes += gs::GameBehaviour::mLastGCTime != before;
    }
    EXPECT_EQ(changes, 5);
}

TEST_F(GameBehaviourTest, HotUpdateProfilesWaitForTheUpdater) {
    MainScript(kCounting);
    gs::BuildSettings::Set("target.profile", "android");
    std::function<void()> finish;
    // Stores the completion callback instead of calling it, which keeps the update pending until
    // the test decides to finish it.
    gs::GameBehaviour::SetUpdateStarter([&](std::function<void()> f) { finish = std::move(f); });
    Boot();
    Frames(3);
    // Sent while the update is pending. The zero pauses checked at the end show that this one is
    // neither delivered nor saved up for later.
    gs::World::Main().SetPaused(true);
    gs::World::Main().SetPaused(false);
    ASSERT_TRUE(finish);
    EXPECT_FALSE(Root()->IsGameLogicStarted());
    // Uses the non-creating accessor, since Global would bring the Lua manager into being and
    // spoil the check.
    EXPECT_EQ(gs::LuaManager::GetInstanceNotCreate(), nullptr);  // no script has run
    finish();
    Frames(1);
    EXPECT_EQ(Global("inits"), 1);
    EXPECT_EQ(Global("ticks"), 1);
    EXPECT_EQ(Global("pauses"), 0);
}

TEST_F(GameBehaviourTest, HotUpdateWithoutAnUpdaterQuitsWithAReason) {
    MainScript(kCounting);
    gs::BuildSettings::Set("target.profile", "ios");
    gs::GameBehaviour::SetUpdateStarter(nullptr);
    Boot();
    Frames(1);
    EXPECT_TRUE(gs::Application::IsQuitRequested());
    EXPECT_NE(gs::Application::ExitCode(), 0);
    EXPECT_EQ(Count("no updater"), 1);
    EXPECT_FALSE(Root()->IsGameLogicStarted());
}

TEST_F(GameBehaviourTest, CreationAppliesTheDeviceSettings) {
    // An odd height makes the rounding visible: 2001 * 0.8 is 1600.8, which must become 1600,
    // while 1000 gives an exact 800.
    gs::Screen::SetDeviceSize(1000, 2001);
    gs::BuildSettings::Set("target.profile", "android");
    // This updater never reports back, so the game logic stays unstarted and only the creation
    // steps are observed.
    gs::GameBehaviour::SetUpdateStarter([](std::function<void()>) {});
    Boot();
    EXPECT_EQ(gs::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(gs::Application::RunInBackground());
    EXPECT_EQ(gs::Application::SleepTimeout(), -1);
    EXPECT_EQ(gs::Application::DefaultConnectionLimit(), 50);
    EXPECT_EQ(gs::Screen::width(), 800);
    EXPECT_EQ(gs::Screen::height(), 1600);  // floor(2001 * 0.8)
    EXPECT_TRUE(Root()->IsUpdateEnabled());
    EXPECT_FLOAT_EQ(Root()->mBGMVolume, 1.0f);
    // The fixture does not reset the screen size, so later tests would inherit the reduced one.
    gs::Screen::SetDeviceSize(1080, 1920);
}

// A damaged preferences file costs one error line in game.log; the volumes
// take their defaults and the file is kept beside.
TEST_F(GameBehaviourTest, ADamagedPreferencesFileIsOneLineInTheLog) {
    // The JSON breaks off after the key, so it cannot be parsed.
    gs::test::WriteFile(mTmp.path() / "data/prefs.json", "{\"BGMVol\": ");
    gs::Preferences::Reload();
    MainScript("function GameInit() end function GameExit() end");
    Boot();
    std::string log = gs::test::ReadFile(mTmp.path() / "data/resources/game.log");
    EXPECT_EQ(Count("ignoring damaged"), 1) << mConsole;
    EXPECT_NE(log.find("[ERROR]:preferences: ignoring damaged"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(mTmp.path() / "data/prefs.json.damaged"));
    EXPECT_FLOAT_EQ(Root()->mBGMVolume, 1.0f);
    gs::Preferences::Reload();
}

}  // namespace
