/*
 * Checks the game log through its two outputs, the file under the writable data directory and the
 * engine console. The fixture points the data directory at a temporary one, resets the log and
 * swaps the console sink for one that records text, so a test can log and then compare both. The
 * tests cover the form of a line, level filtering, engine failures, a fresh file after a reset,
 * concurrent writers and a file that cannot be opened.
 */
#include "shell/LogManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

namespace {

class LogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::Application::SetPersistentDataDir(mTmp.str());
        gs::LogManager::ResetForTests();
        mOldSink = gs::Console::SetSink([this](gs::ConsoleChannel ch, std::string_view text) {
            mConsole.push_back({ch, std::string(text)});
        });
    }
    void TearDown() override {
        // The recording sink captures this fixture, so the old one must be back before the fixture
        // is destroyed.
        gs::Console::SetSink(mOldSink);
        gs::LogManager::ResetForTests();
    }
    std::string LogFile() const { return gs::test::ReadFile(mTmp.path() / "resources/game.log"); }

    gs::test::TempDir mTmp;
    gs::Console::Sink mOldSink;
    std::vector<std::pair<gs::ConsoleChannel, std::string>> mConsole;
};

TEST_F(LogManagerTest, LinesHaveTheInvariantDateFormAndTag) {
    auto& log = gs::LogManager::GetInstance();
    log.LogDebug("init platform success");
    log.LogError("boom");
    // An absent message still produces a line, made of the date and tag alone.
    log.LogDebug(std::nullopt);

    std::regex line(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \[(DEBUG|ERROR)\]:.*)");
    std::istringstream in(LogFile());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_NE(lines[0].find(" [DEBUG]:init platform success"), std::string::npos);
    EXPECT_NE(lines[1].find(" [ERROR]:boom"), std::string::npos);
    // The tail compared is 9 characters: a space, the 7 of [DEBUG] and the colon, which shows that
    // nothing follows the tag.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 9), " [DEBUG]:");

    ASSERT_EQ(mConsole.size(), 3u);
    EXPECT_EQ(mConsole[0].first, gs::ConsoleChannel::Info);
    EXPECT_EQ(mConsole[1].first, gs::ConsoleChannel::Error);
    EXPECT_EQ(mConsole[1].second.back(), '\n');
}

// What the engine catches (a step or a routine ended by an exception) is one
// error line of the log, and the frame loop goes on.
TEST_F(LogManagerTest, FailuresTheEngineCatchesAreErrorLines) {
    struct Thrower : gs::Component {
        int updates = 0;
        void Update() override {
            // Only the first update throws, so a count of 3 after three ticks proves the component
            // stayed in the loop after its failure.
            if (++updates == 1) throw std::runtime_error("update broke");
        }
    };
    gs::World::ResetForTests();
    // Called only to have the log in place before anything fails; the test itself never logs a
    // line.
    gs::LogManager::GetInstance();
    auto* t = gs::World::Main().CreateGameObject("T")->AddComponent<Thrower>();
    t->StartCoroutine([]() -> gs::Routine {
        // Waiting a frame puts the throw in a later resumption of the routine instead of its first
        // stretch.
        co_await gs::NextFrame{};
        throw std::runtime_error("routine broke");
    }());
    for (int i = 0; i < 3; ++i) gs::World::Main().Tick();
    EXPECT_EQ(t->updates, 3);
    std::string log = LogFile();
    EXPECT_EQ(gs::test::CountOf(log, "[ERROR]:"), 2) << log;
    EXPECT_NE(log.find("[ERROR]:Component.Update of 'T' ended by an exception: update broke"), std::string::npos);
    EXPECT_NE(log.find("[ERROR]:routine ended by an exception: routine broke"), std::string::npos);
    gs::World::ResetForTests();
}

TEST_F(LogManagerTest, FormatTimeIsMonthDayYear) {
    // 2026-12-17 16:20:08 in the local zone.
    std::tm t{};
    // Years count from 1900 and months from 0, so 126 and 11 mean December 2026.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = 16;
    t.tm_min = 20;
    t.tm_sec = 8;
    // A negative value lets mktime work out daylight saving itself, so the hour survives the round
    // trip in whatever zone the test runs.
    t.tm_isdst = -1;
    EXPECT_EQ(gs::LogManager::FormatTime(std::mktime(&t)), "12/17/2026 16:20:08");
}

TEST_F(LogManagerTest, LevelsFilter) {
    struct Case {
        int level;
        bool debug;
        bool error;
    };
    // Level 0 passes both kinds, 1 passes errors only, and 2 or anything above it, such as 7,
    // silences both.
    for (const Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, false, false}, Case{7, false, false}}) {
        gs::LogManager::ResetForTests();  // each case starts a new file
        // Resetting the log does not touch the recorded console text, which would otherwise add up
        // over the cases.
        mConsole.clear();
        auto& log = gs::LogManager::GetInstance();
        log.SetLogLevel(c.level);
        log.LogDebug("d");
        log.LogError("e");
        std::string text = LogFile();
        EXPECT_EQ(text.find("[DEBUG]:d") != std::string::npos, c.debug) << c.level;
        EXPECT_EQ(text.find("[ERROR]:e") != std::string::npos, c.error) << c.level;
        // The two flags add up as integers: 2 lines at level 0, 1 at level 1 and 0 beyond. The
        // filter thus holds for the console as well as the file.
        EXPECT_EQ(mConsole.size(), static_cast<std::size_t>(c.debug + c.error)) << c.level;
    }
}

TEST_F(LogManagerTest, MessageNewlinesAreKeptAndANewRunStartsANewFile) {
    gs::LogManager::GetInstance().LogDebug("one\ntwo");
    // A message with a newline spans two lines of the file, and the second one carries no date or
    // tag.
    EXPECT_NE(LogFile().find("]:one\ntwo\n"), std::string::npos);

    gs::LogManager::ResetForTests();  // the second run of the game
    gs::LogManager::GetInstance().LogDebug("second run");
    EXPECT_EQ(LogFile().find("one"), std::string::npos);
    EXPECT_NE(LogFile().find("second run"), std::string::npos);
}

TEST_F(LogManagerTest, LinesFromSeveralThreadsNeverMix) {
    auto& log = gs::LogManager::GetInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            // The long run of x makes each line big enough for a torn or interleaved write to
            // break the pattern.
            for (int i = 0; i < 200; ++i) log.LogDebug("thread " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(100, 'x'));
        });
    for (auto& th : threads) th.join();
    std::istringstream in(LogFile());
    // The date and time take 19 characters, as in 12/17/2026 16:20:08.
    std::regex line(R"(.{19} \[DEBUG\]:thread \d line \d+ x{100})");
    int n = 0;
    for (std::string l; std::getline(in, l); ++n) ASSERT_TRUE(std::regex_match(l, line)) << l;
    // 4 threads with 200 lines each; a lost line would leave the count short.
    EXPECT_EQ(n, 800);
}

TEST_F(LogManagerTest, AFailedAppendLosesTheLineOnly) {
    auto& log = gs::LogManager::GetInstance();
    // This must come before the first logged line, since create_directories fails where a regular
    // file already exists.
    std::filesystem::create_directories(log.GetPath());  // a directory where the file should be
    log.LogError("lost");
    log.LogError("lost too");
    // Both lines still reach the console; the failure is said once.
    int failures = 0, lines = 0;
    for (const auto& [ch, text] : mConsole) {
        if (text.find("cannot append") != std::string::npos) ++failures;
        // Starting the match at the end of the tag counts logged messages only, and it fits both
        // "lost" and "lost too".
        if (text.find("]:lost") != std::string::npos) ++lines;
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(lines, 2);
}

}  // namespace
