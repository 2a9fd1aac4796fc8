#pragma once
// Script-bound components in a fresh world: an android package whose script
// packs are enciphered, fresh managers, the script surface of the engine and
// of LuaBehaviour, a screen-space canvas and an event system, and the
// console captured.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "engine/assets/AssetPack.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIComponents.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaManager.h"
#include "scripting/Wraps.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/ScriptCipher.h"
#include "support/TestSupport.h"

class LuaBehaviourFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests(1.0 / 60.0);
        gs::BuildSettings::ResetForTests();
        gs::BuildSettings::Set("target.profile", "android");
        gs::Application::SetAssetsDir((mTmp.path() / "assets").string());
        gs::Application::SetPersistentDataDir((mTmp.path() / "data").string());
        mOld = gs::Console::SetSink([this](gs::ConsoleChannel, std::string_view t) { mConsole += t; });
        gs::Screen::SetDeviceSize(720, 1280);
        gs::RegisterRenderComponents();
        gs::RegisterUIComponents();
        gs::ComponentRegistry::Register<gs::LuaBehaviour>();
        gs::ComponentRegistry::Register<gs::EventTrigger>();
        gs::ComponentRegistry::Register<gs::Button>();
        gs::ComponentRegistry::Register<gs::Graphic>();
        gs::ComponentRegistry::Register<gs::EventSystem>();
        gs::LuaManager::SetRegistrar([](lua_State* L) {
            gs::RegisterEngineCore(L);
            gs::RegisterEngineUI(L);
            gs::RegisterLuaBehaviour(L);
        });
        gs::LogManager::ResetForTests();
        gs::ResourceManager::ResetForTests();
        gs::LuaManager::ResetForTests();
        gs::LogManager::GetInstance();
        mCanvas = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
        mCanvas->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
        mEvents = gs::World::Main().CreateGameObject("EventSystem")->AddComponent<gs::EventSystem>();
    }
    void TearDown() override {
        gs::World::ResetForTests();
        gs::LuaManager::SetRegistrar(nullptr);
        gs::Console::SetSink(mOld);
    }

    // A module script at `rel` under the script directory.
    void Script(const std::string& rel, const std::string& source) {
        std::string name = rel.substr(rel.rfind('/') + 1);
        gs::AssetPack::WriteFile((mTmp.path() / "assets/resources/encrypts" / rel).string(),
                                 {{gs::PackKind::Text, name, gs::ScriptCipher::Encrypt(source)}});
    }
    // A LuaBehaviour for the script at `rel` added to `go` (its Awake runs now).
    gs::LuaBehaviour* Bind(gs::GameObject* go, const std::string& rel) {
        auto c = std::make_shared<gs::LuaBehaviour>();
        c->mLuaScript = rel;
        go->AddComponent(c);
        return c.get();
    }
    // A UI box under `parent` (the canvas by default), centred at `pos`
    // (canvas units from the parent's centre), with a raycast target.
    gs::GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, gs::GameObject* parent = nullptr) {
        auto* go = gs::World::Main().CreateGameObject(name, (parent ? parent : mCanvas)->transform(), true);
        auto* rt = static_cast<gs::RectTransform*>(go->transform());
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        go->AddComponent<gs::Graphic>();
        return go;
    }
    // Canvas units from the centre to screen pixels.
    static glm::vec2 At(float x, float y) { return {360.0f + x, 640.0f + y}; }

    lua_State* L() { return gs::LuaManager::GetInstance().Env(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::Main().Tick();
    }
    // Runs Lua and returns its result as text ("" when it failed).
    std::string Eval(const std::string& expr) {
        auto r = gs::lua::RunChunk(L(), "return tostring(" + expr + ")", "eval");
        if (!r || r->empty()) return "";
        return r->front().As<std::string>().value_or("");
    }
    int Count(const std::string& needle) const {
        int n = 0;
        for (auto at = mConsole.find(needle); at != std::string::npos; at = mConsole.find(needle, at + 1)) ++n;
        return n;
    }
    std::string GameLog() const { return gs::test::ReadFile(mTmp.path() / "data/resources/game.log"); }

    gs::test::TempDir mTmp;
    std::string mConsole;
    gs::Console::Sink mOld;
    gs::GameObject* mCanvas = nullptr;
    gs::EventSystem* mEvents = nullptr;
};
