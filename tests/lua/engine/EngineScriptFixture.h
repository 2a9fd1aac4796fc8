#pragma once
// A fresh fixed-step world, the whole script surface in a fresh Lua state,
// and the console and the error sink captured. Scripts come from
// tests/lua/scripts/; each check that fails in a script raises, which the
// runner reports with the script's message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "boot/ScriptSurface.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "scripting/lua/Binding.h"
#include "shell/BuildSettings.h"
#include "support/TestSupport.h"

class EngineScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests(1.0 / 60.0);
        gs::BuildSettings::ResetForTests();
        gs::Application::SetAssetsDir((mTmp.path() / "assets").string());
        gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
        gs::Preferences::Reload();
        gs::Screen::SetDeviceSize(1080, 1920);
        mOldSink = gs::Console::SetSink([this](gs::ConsoleChannel ch, std::string_view text) {
            mConsole.push_back({ch, std::string(text)});
        });
        gs::RegisterAll();
        mL = std::make_unique<gs::lua::LuaState>();
        gs::lua::SetErrorSink(*mL, [this](const std::string& e) { mErrors.push_back(e); });
        gs::RegisterScriptSurface(*mL);
    }
    void TearDown() override {
        gs::World::ResetForTests();
        mL.reset();
        gs::Console::SetSink(mOldSink);
    }

    lua_State* L() { return *mL; }

    // Runs tests/lua/scripts/<name>, after the shared checks (checks.lua);
    // true when it ran to its end.
    bool RunScript(const std::string& name) {
        return RunFile("checks.lua") && RunFile(name);
    }
    bool RunFile(const std::string& name) {
        std::string source = gs::test::ReadFile(gs::test::SourceDir() / "tests/lua/scripts" / name);
        if (source.empty()) {
            mErrors.push_back("cannot read " + name);
            return false;
        }
        return gs::lua::RunChunk(L(), source, "=" + name).has_value();
    }
    bool Run(const std::string& code) { return gs::lua::RunChunk(L(), code, "=test").has_value(); }
    // Calls the script's global function `name` with no arguments.
    bool CallGlobal(const char* name) { return gs::lua::Call(L(), gs::lua::LuaRef::Global(L(), name)); }
    template <class T>
    T Global(const char* name) {
        return gs::lua::LuaRef::Global(L(), name).As<T>().value_or(T{});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::Main().Tick();
    }
    std::string FirstError() const { return mErrors.empty() ? std::string() : mErrors.front(); }
    // Console texts written on `channel`, in order.
    std::vector<std::string> Console(gs::ConsoleChannel channel) const {
        std::vector<std::string> out;
        for (const auto& [ch, text] : mConsole)
            if (ch == channel) out.push_back(text);
        return out;
    }

    gs::test::TempDir mTmp;
    std::unique_ptr<gs::lua::LuaState> mL;
    std::vector<std::string> mErrors;
    std::vector<std::pair<gs::ConsoleChannel, std::string>> mConsole;
    gs::Console::Sink mOldSink;
};
