#pragma once
// The gesture recogniser on an "EventSystem" object in a fresh world whose
// clock steps 1/16 s a frame (every time the rules compare is exact), the
// script surface of the input classes in a fresh Lua state, and a global
// `note(text)` that scripts call from their subscribers: each note is kept
// as "FRAME text". Input comes from input scripts, as a run gets it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "input/GameEventBehaviour.h"
#include "input/GameEventManager.h"
#include "input/Wraps.h"
#include "scripting/Wraps.h"
#include "scripting/lua/Binding.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

class InputFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 16.0;

    void SetUp() override {
        gs::World::ResetForTests(kStep);
        gs::Input::ResetForTests();
        gs::BuildSettings::ResetForTests();
        Target("android");
        gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
        gs::Screen::SetDeviceSize(720, 1280);
        mOldSink = gs::Console::SetSink([this](gs::ConsoleChannel ch, std::string_view text) {
            (ch == gs::ConsoleChannel::Error ? mConsoleErrors : mConsole) += text;
        });
        gs::LogManager::ResetForTests();
        gs::GameEventManager::ResetForTests();

        mL = std::make_unique<gs::lua::LuaState>();
        gs::lua::SetErrorSink(*mL, [this](const std::string& e) { mErrors.push_back(e); });
        gs::RegisterEngineValues(*mL);
        gs::RegisterEngineCore(*mL);
        gs::RegisterGameEventManager(*mL);
        gs::RegisterGameEventBehaviour(*mL);
        lua_pushlightuserdata(*mL, this);
        lua_pushcclosure(*mL, &Note, 1);
        lua_setglobal(*mL, "note");

        mObject = gs::World::Main().CreateGameObject("EventSystem");
        mGeb = mObject->AddComponent<gs::GameEventBehaviour>();
    }
    void TearDown() override {
        gs::World::ResetForTests();
        gs::Input::ResetForTests();
        mL.reset();
        gs::Console::SetSink(mOldSink);
    }

    static void Target(const char* profile) { gs::BuildSettings::Set("target.profile", profile); }
    lua_State* L() { return *mL; }
    bool Run(const std::string& code) { return gs::lua::RunChunk(L(), code, "=test").has_value(); }
    std::string FirstError() const { return mErrors.empty() ? std::string() : mErrors.front(); }

    // Plays `script` (input script lines) for `frames` frames.
    static void Play(const std::string& script, int frames) {
        gs::Input::Play(gs::InputScript::Parse(script, "case"));
        Frames(frames);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::Main().Tick();
    }
    std::vector<std::string> TakeNotes() { return std::exchange(mNotes, {}); }

    gs::test::TempDir mTmp;
    std::unique_ptr<gs::lua::LuaState> mL;
    std::vector<std::string> mErrors;
    std::vector<std::string> mNotes;
    std::string mConsole, mConsoleErrors;
    gs::Console::Sink mOldSink;
    gs::GameObject* mObject = nullptr;
    gs::GameEventBehaviour* mGeb = nullptr;

private:
    static int Note(lua_State* L) {
        const char* text = luaL_checkstring(L, 1);  // may raise: before anything needs destroying
        auto* self = static_cast<InputFixture*>(lua_touserdata(L, lua_upvalueindex(1)));
        self->mNotes.push_back(std::to_string(gs::Time::frameCount()) + " " + text);
        return 0;
    }
};
