#pragma once
// Scene behaviours in a fresh fixed-step world (0.1 s a frame), with the
// whole shell registered, a fresh Lua environment whose script errors are
// collected, the game manager's object (running the resource manager's
// loads) and a UI root "UISystem".
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "boot/Boot.h"
#include "boot/GameManager.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "resources/ResourceBehaviour.h"
#include "resources/ResourceManager.h"
#include "scripting/lua/Binding.h"
#include "scripting/LuaManager.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

namespace gs::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::ResetForTests(0.1);
        BuildSettings::ResetForTests();
        Application::SetAssetsDir((tmp.path() / "assets").string());
        Application::SetPersistentDataDir((tmp.path() / "data").string());
        RegisterAll();
        LogManager::ResetForTests();
        ResourceManager::ResetForTests();
        LuaManager::ResetForTests();
        GameManager::ResetForTests();
        // The game manager's object runs the resource manager's loads.
        World::Main().CreateGameObject("GameManager")->AddComponent<ResourceBehaviour>();
        uiRoot = World::Main().CreateGameObject("UISystem", nullptr, true);
        GameManager::GetInstance();
        LogManager::GetInstance();
        L = LuaManager::GetInstance().Env();
        lua::SetErrorSink(L, [this](const std::string& e) { errors.push_back(e); });
    }
    void TearDown() override { World::ResetForTests(); }

    bool Run(const std::string& code) { return lua::RunChunk(L, code, "=test").has_value(); }
    template <class T>
    T Global(const char* name) {
        return lua::LuaRef::Global(L, name).As<T>().value_or(T{});
    }
    // Instantiates a scene document's objects.
    static void Scene(const char* json) { SceneDocument::InstantiateScene(nlohmann::json::parse(json)); }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) World::Main().Tick();
    }
    std::string FirstError() const { return errors.empty() ? std::string() : errors.front(); }

    TempDir tmp;
    lua_State* L = nullptr;
    GameObject* uiRoot = nullptr;
    std::vector<std::string> errors;
};

}  // namespace gs::test
