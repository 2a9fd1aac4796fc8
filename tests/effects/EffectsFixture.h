#pragma once
// A fresh world with a clock of exact steps, the effect components known to
// documents, and a Lua state for the tables and functions that scripts hand
// the components.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "effects/EffectsComponents.h"
#include "effects/TweenCompleteDelete.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Graphic.h"
#include "scripting/lua/Binding.h"

namespace gs::test {

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::ResetForTests(kStep);
        RegisterAnimationComponents();
        RegisterEffectsComponents();
        ComponentRegistry::Register<Graphic>();
        RegisterRenderComponents();
    }
    void TearDown() override { World::ResetForTests(); }

    static constexpr double kStep = 0.125;

    static GameObject* Make(const char* doc) { return SceneDocument::InstantiateTemplate(nlohmann::json::parse(doc)); }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) World::Main().Tick();
    }
    // Seconds as whole steps.
    static void Seconds(double s) { Ticks(static_cast<int>(s / kStep + 0.5)); }

    // A Lua table {id = id}.
    lua::LuaRef Table(int id) {
        lua_createtable(mL, 0, 1);
        lua_pushinteger(mL, id);
        lua_setfield(mL, -2, "id");
        auto ref = lua::LuaRef::FromStack(mL, -1);
        lua_pop(mL, 1);
        return ref;
    }
    // A finish callback noting the id of the table it gets (0 for nil).
    TweenCompleteDelete Note(std::uint64_t identity = 0) {
        return TweenCompleteDelete(
            [this](const lua::LuaRef& t) { calls.push_back(t.IsNil() ? 0 : t.Get("id").As<int>().value_or(-1)); },
            identity);
    }

    lua::LuaState mL;
    std::vector<int> calls;
};

}  // namespace gs::test
