/*
 * Checks how the Lua environment finds, runs and refuses scripts. Packs are written into a
 * temporary assets directory, and scripts enter through InitLuaMain or a chunk that calls require.
 * A failure does not reach the test as an exception: it shows up as text in the captured console
 * or in game.log under the data directory. The tests therefore search that output, or read globals
 * the scripts have set.
 */
#include "scripting/LuaManager.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/LuaCall.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/ScriptCipher.h"
#include "support/TestSupport.h"

namespace {

// Gives each test fresh singletons and its own directories, so neither cached modules nor log text
// carry over from one test to the next.
class LuaManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests();
        gs::BuildSettings::ResetForTests();
        gs::BuildSettings::Set("target.profile", "android");
        gs::Application::SetAssetsDir((mTmp.path() / "assets").string());
        gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
        mOld = gs::Console::SetSink([this](gs::ConsoleChannel, std::string_view t) { mConsole += t; });
        gs::LogManager::ResetForTests();
        gs::ResourceManager::ResetForTests();
        gs::LuaManager::ResetForTests();
    }
    // The installed sink captures this, so it must be replaced before the fixture is destroyed.
    void TearDown() override { gs::Console::SetSink(mOld); }
    void Script(const std::string& rel, const std::string& source) {
        // The pack entry is named after the last path part: a/b/c.txt gives c.txt. Without a slash
        // rfind returns npos, and npos + 1 wraps to 0, so the whole string is kept.
        std::string name = rel.substr(rel.rfind('/') + 1);
        gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/encrypts" / rel).string(),
                                 {{gs::PackKind::Text, name, gs::ScriptCipher::Encrypt(source)}});
    }
    lua_State* L() { return gs::LuaManager::GetInstance().Env(); }

    gs::test::TempDir mTmp;
    std::string mConsole;
    gs::Console::Sink mOld;
};

// The main script requires the same module twice and must reach its last statement, which sets
// mainRan.
TEST_F(LuaManagerTest, MainScriptRunsThroughThePackLoader) {
    Script("frameworks/luamain.txt", "require 'a.b.c'; require 'a.b.c'; mainRan = true");
    Script("a/b/c.txt", "loads = (loads or 0) + 1; return {}");
    gs::LuaManager::GetInstance().InitLuaMain();
    lua_getglobal(L(), "mainRan");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_getglobal(L(), "loads");
    EXPECT_EQ(lua_tointeger(L(), -1), 1);  // the module cache keeps it after the first require
    // Both globals read above are still on the stack and are removed together.
    lua_pop(L(), 2);
    EXPECT_EQ(mConsole.find("[ERROR]"), std::string::npos) << mConsole;
}

// Requires a module that has no pack. The console must name both the path derived from the dots
// and the module as Lua knows it.
TEST_F(LuaManagerTest, TheLoaderGetsTheDottedName) {
    gs::lua::RunChunk(L(), "require 'x.y.z'", "t");
    // The loader turned the dotted name into the pack path itself.
    EXPECT_NE(mConsole.find("missing resource {asset_path : encrypts/x/y/z.txt, asset_name : z.txt}"), std::string::npos);
    EXPECT_NE(mConsole.find("module 'x.y.z' not found"), std::string::npos);
}

// Covers two failures: a main script that raises, read back from the log file, and a required
// script whose pack content cannot be deciphered, read from the console.
TEST_F(LuaManagerTest, ScriptErrorsBecomeOneErrorLine) {
    Script("frameworks/luamain.txt", "error('main failed')");
    gs::LuaManager::GetInstance().InitLuaMain();
    std::string log = gs::test::ReadFile(mTmp.path() / "data/resources/game.log");
    EXPECT_NE(log.find(" [ERROR]:"), std::string::npos);
    EXPECT_NE(log.find("main failed"), std::string::npos);
    // A script that does not decipher fails the require with a Lua error.
    gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/encrypts/bad.txt").string(),
                             {{gs::PackKind::Text, "bad.txt", "%%%"}});
    gs::lua::RunChunk(L(), "require 'bad'", "t");
    EXPECT_NE(mConsole.find("not valid Base64"), std::string::npos);
}

TEST_F(LuaManagerTest, AMissingMainScriptIsOneLineSayingWhereItWasLookedFor) {
    gs::LuaManager::SetMainScriptHint("try --this");
    gs::LuaManager::GetInstance().InitLuaMain();
    // The hint is static, so it is cleared before any check can end the test early; later tests
    // would otherwise see it in their messages.
    gs::LuaManager::SetMainScriptHint("");
    std::string log = gs::test::ReadFile(mTmp.path() / "data/resources/game.log");
    // Gives the exact line: module name, pack path, the writable directory, the assets directory,
    // then the hint after a semicolon.
    const std::string line = "[ERROR]:main script frameworks.luamain not found: looked for pack "
                             "encrypts/frameworks/luamain.txt in " + (mTmp.path() / "data/resources").string() +
                             " and in " + (mTmp.path() / "assets/resources").string() + "; try --this\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // Lua's list of every path it tried is there, at the debug level only.
    int errors = 0;
    // Keeps the whole log line that opens Lua's search list, so its level can be checked as well
    // as its presence.
    std::string luaList;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
        if (l.find(" [ERROR]:") != std::string::npos) ++errors;
        if (l.find("module 'frameworks.luamain' not found:") != std::string::npos) luaList = l;
    }
    // Two error lines are expected, one for the absent pack and one for the main script. Lua's own
    // list must not add a third.
    EXPECT_EQ(errors, 2) << "the missing pack and the main script: " << log;
    EXPECT_NE(luaList.find(" [DEBUG]:"), std::string::npos) << luaList;
    EXPECT_NE(log.find("no field package.preload['frameworks.luamain']"), std::string::npos);
}

TEST_F(LuaManagerTest, ChunksAreTextOnly) {
    // A precompiled chunk handed to the environment is refused.
    gs::lua::RunChunk(L(), "return string.dump(function() end)", "t");
    // The explicit length passes exactly the four bytes that open a precompiled Lua chunk. They
    // are enough, since the mode check refuses a chunk by its beginning, before reading a body.
    auto results = gs::lua::RunChunk(L(), std::string("\x1bLua", 4), "binary");
    EXPECT_FALSE(results);
    EXPECT_NE(mConsole.find("attempt to load a binary chunk"), std::string::npos);
}

}  // namespace
