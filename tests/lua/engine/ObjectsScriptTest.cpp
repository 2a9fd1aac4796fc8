// GameObject, Component, Transform, RectTransform, Camera, Canvas and the
// assets from a script; destroyed objects seen from the script.
#include "EngineScriptFixture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPack.h"
#include "engine/core/GameObject.h"

namespace {

class ObjectsScriptTest : public EngineScriptFixture {};

TEST_F(ObjectsScriptTest, SceneObjectsComponentsAndAssets) {
    std::string pack = (mTmp.path() / "widgets").string();
    gs::AssetPack::WriteFile(pack, {{gs::PackKind::Text, "hello.txt", "hello"},
                                    {gs::PackKind::Template, "Widget",
                                     R"({"name": "Widget", "children": [{"name": "Knob"}]})"}});
    auto bundle = gs::AssetBundle::LoadFromFile(pack);
    ASSERT_TRUE(bundle);
    gs::lua::Push(L(), bundle);
    lua_setglobal(L(), "bundle");
    auto* ui = gs::World::Main().CreateGameObject("UI", nullptr, true);
    gs::World::Main().CreateGameObject("Panel", ui->transform(), true);

    ASSERT_TRUE(RunScript("engine_objects.lua")) << FirstError();
    Frames(1);
    EXPECT_TRUE(CallGlobal("afterFrame")) << FirstError();
    Frames(30);
    EXPECT_TRUE(CallGlobal("afterDelay")) << FirstError();
    gs::World::Main().UnloadSceneObjects();
    EXPECT_TRUE(CallGlobal("afterUnload")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
    bundle->Unload(true);
}

// A component found from C++ and from the script is one handle, shown as
// its most derived bound class even when looked up by a base.
TEST_F(ObjectsScriptTest, LookupsGiveTheMostDerivedHandle) {
    auto* go = gs::World::Main().CreateGameObject("Holder", nullptr, true);
    ASSERT_TRUE(Run("local go = GameObject.Find('Holder') "
                    "kind = tostring(go:GetComponent('Component')) "
                    "same = go:GetComponent(Transform) == go.transform"));
    EXPECT_EQ(Global<std::string>("kind"), "Holder (RectTransform)");
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_NE(go, nullptr);
}

// A script chaining objects past the depth limit gets an error, and the
// chain it made so far stays usable.
TEST_F(ObjectsScriptTest, ADeepChainEndsInAScriptError) {
    ASSERT_TRUE(Run("tip = GameObject('0') "
                    "ok, err = pcall(function() "
                    "  for i = 1, 50000 do local n = GameObject('n'); n.transform:SetParent(tip.transform); tip = n end "
                    "end) "
                    "tip.transform.localPosition = Vector3(1, 2, 3) "
                    "x = tip.transform.position.x"));
    EXPECT_FALSE(Global<bool>("ok"));
    EXPECT_NE(Global<std::string>("err").find(": Transform.SetParent: the hierarchy would be deeper than 1024 levels"),
              std::string::npos)
        << Global<std::string>("err");
    EXPECT_EQ(Global<double>("x"), 1.0);
}

}  // namespace
