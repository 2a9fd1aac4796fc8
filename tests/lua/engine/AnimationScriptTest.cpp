// The animation module's script surface.
#include "EngineScriptFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"

namespace {

class AnimationScriptTest : public EngineScriptFixture {};

TEST_F(AnimationScriptTest, AnimationFromAScript) {
    // Replaces the 1/60 step set by the fixture. The four frames below then add up to 4 * 0.125 =
    // 0.5 seconds, a sum that is exact in binary floating point.
    gs::World::ResetForTests(0.125);
    auto fx = std::make_shared<gs::Prefab>("fx", nlohmann::json::parse(R"({"name": "Fx", "components": [
        {"type": "Animator", "fields": {"controller": {"defaultState": "Idle", "states": [{"name": "Idle"},
          {"name": "Walk", "clip": {"name": "walk", "length": 1, "wrapMode": "Loop"}}]}}},
        {"type": "Animation", "fields": {"playAutomatically": false, "clips": [{"name": "bob", "wrapMode": 1,
          "curves": [{"property": "localPosition.y", "keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}]}]}},
        {"type": "ParticleSystem", "fields": {"maxParticles": 50, "rateOverTime": 8}},
        {"type": "Light"}]})"));
    // Scripts hold engine objects weakly, so the local `fx` has to live until the last check. The
    // global must be set before the script runs.
    gs::lua::Push(L(), std::shared_ptr<gs::Object>(fx));
    lua_setglobal(L(), "fxPrefab");
    ASSERT_TRUE(RunScript("engine_animation.lua")) << FirstError();
    // The script sets things up first; `afterFrames` then checks the result of these ticks.
    Frames(4);
    EXPECT_TRUE(CallGlobal("afterFrames")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

}  // namespace
