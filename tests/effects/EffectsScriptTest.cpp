// The effect components' script surface over objects made from templates.
#include "lua/engine/EngineScriptFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"

namespace {

// Runs Lua scripts against the effect components and checks the outcome from C++. Each test turns
// JSON templates into prefabs, publishes them as Lua globals, runs a script, lets some frames pass
// and then calls the script's afterFrames. The templates go in before the script runs, so that it
// can find them by global name.
class EffectsScriptTest : public EngineScriptFixture {
protected:
    void SetUp() override {
        EngineScriptFixture::SetUp();
        // Comes after the base set-up so that this step is the one in force. 0.125 is exact in
        // binary, so sums of steps carry no rounding error.
        gs::World::ResetForTests(0.125);
    }
    // Scripts hold engine objects weakly: the test owns the templates.
    void Template(const char* global, const char* doc) {
        // This reference keeps the prefab alive until the fixture is destroyed. The push below is
        // balanced by lua_setglobal, which pops the value.
        mPrefabs.push_back(std::make_shared<gs::Prefab>(global, nlohmann::json::parse(doc)));
        gs::lua::Push(L(), std::shared_ptr<gs::Object>(mPrefabs.back()));
        lua_setglobal(L(), global);
    }
    std::vector<std::shared_ptr<gs::Prefab>> mPrefabs;
};

TEST_F(EffectsScriptTest, TweensFromTemplatesAndScripts) {
    Template("buttonPrefab", R"({"name": "Button", "components": [
        {"type": "TweenScaleBehaviour", "fields": {"m_IsAutoPlay": false, "m_TweenName": "press", "m_Duration": 0.5}},
        {"type": "TweenPositionBehaviour", "fields": {"m_IsAutoPlay": false, "m_TweenName": "slide"}}],
      "children": [{"name": "Spinner", "rect": true,
                    "components": [{"type": "UIRotationBehaviour", "fields": {"m_Speed": -90}}]}]})");
    ASSERT_TRUE(RunScript("effects_tweens.lua")) << FirstError();
    // Ten steps of 0.125 s make 1.25 s, past the 0.5 s duration of the press tween.
    Frames(10);
    EXPECT_TRUE(CallGlobal("afterFrames")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

TEST_F(EffectsScriptTest, FadesParticlesAndTheCameraFromScripts) {
    Template("cameraPrefab", R"({"name": "Main Camera", "components": [{"type": "Camera"},
        {"type": "PostEffect", "fields": {"fadeMaterial": {"shader": "Hidden/Post"}}},
        {"type": "OVRScreenFadeBehaviour", "fields": {"fadeMaterial": {"shader": "Hidden/Fade"}}},
        {"type": "MainCameraBehaviour"}]})");
    Template("coinsPrefab", R"({"name": "Coins", "components": [{"type": "ParticleSystem",
        "fields": {"playOnAwake": false}}, {"type": "ParticleMovementBehaviour"}]})");
    Template("cardPrefab", R"({"name": "Card", "components": [{"type": "SpriteRenderer"},
        {"type": "FadeColorBehaviour"}]})");
    Template("heroPrefab", R"({"name": "Hero", "components": [{"type": "CubismRenderController"},
        {"type": "Live2dFadeBehaviour"}]})");
    ASSERT_TRUE(RunScript("effects_more.lua")) << FirstError();
    // Four steps make 0.5 s.
    Frames(4);
    EXPECT_TRUE(CallGlobal("afterFrames")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

}  // namespace
