/*
 * Gives each boot test a reset world, reset settings and singletons, paths inside a temporary
 * directory, and console text gathered in a string. A test usually writes its main script and
 * changes settings first, then calls Boot to load the first scene, steps time with Frames, and
 * reads the outcome from script globals, the console text or the root component. The singletons
 * are process-wide, so whatever SetUp does not reset carries over to the next test.
 */
#pragma once
// A package with a main script, a fresh world holding the built-in first
// scene, fresh managers, and the console captured.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "boot/Boot.h"
#include "boot/GameBehaviour.h"
#include "boot/GameManager.h"
#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "net/AuthcManager.h"
#include "platform/PlatformManager.h"
#include "resources/ResourceManager.h"
#include "scripting/LuaManager.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/ScriptCipher.h"
#include "support/TestSupport.h"

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests(1.0 / 60.0);
        gs::BuildSettings::ResetForTests();
        gs::BuildSettings::Set("target.profile", "windows");
        gs::Application::ClearQuitRequest();
        gs::Application::SetAssetsDir((mTmp.path() / "assets").string());
        gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
        // The sink holds this fixture's address, so TearDown must put the old one back before the
        // fixture dies.
        mOldSink = gs::Console::SetSink([this](gs::ConsoleChannel, std::string_view text) { mConsole += text; });
        gs::LogManager::ResetForTests();
        gs::ResourceManager::ResetForTests();
        gs::LuaManager::ResetForTests();
        gs::GameManager::ResetForTests();
        gs::PlatformManager::ResetForTests();
        gs::GameBehaviour::mLastGCTime = 0.0f;
        gs::GameBehaviour::SetUpdateStarter(nullptr);
        gs::RegisterAll();
    }
    void TearDown() override {
        // The world is reset while the capturing sink is still installed, so text written during
        // the reset lands in mConsole.
        gs::World::ResetForTests();
        gs::Console::SetSink(mOldSink);
    }

    void MainScript(const std::string& source) {
        gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/encrypts/frameworks/luamain.txt").string(),
                                 {{gs::PackKind::Text, "luamain.txt", gs::ScriptCipher::Encrypt(source)}});
    }
    void Boot() { gs::LoadFirstScene(""); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::Main().Tick();
    }
    gs::GameBehaviour* Root() {
        auto* gm = gs::World::Main().Find("GameManager");
        // Null once the root object is gone, which tests use to check its destruction.
        return gm ? gm->GetComponent<gs::GameBehaviour>() : nullptr;
    }
    // A global number of the script, or -1 when it is not a number.
    double Global(const char* name) {
        lua_State* L = gs::LuaManager::GetInstance().Env();
        lua_getglobal(L, name);
        // lua_isnumber also accepts a string that converts to a number.
        double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
        lua_pop(L, 1);
        return v;
    }
    int Count(const std::string& needle) const {
        int n = 0;
        // The search resumes one character after each match began, so overlapping matches count:
        // "aa" occurs twice in "aaa".
        for (auto at = mConsole.find(needle); at != std::string::npos; at = mConsole.find(needle, at + 1)) ++n;
        return n;
    }

    gs::test::TempDir mTmp;
    std::string mConsole;
    gs::Console::Sink mOldSink;
};
