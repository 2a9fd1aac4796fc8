// The tutorial mask, the progress bar, the input limiter, the small
// components and GameUtils from a script, on a screen made from a template
// under the UI root; and the UI root's hook calling the scripts.
#include "lua/engine/EngineScriptFixture.h"

#include <nlohmann/json.hpp>

#include "boot/BootFixture.h"
#include "boot/GameManager.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneDocument.h"

namespace {

class UIComponentsScriptTest : public EngineScriptFixture {};

// The template is built as JSON here and handed to the script as a global, so the checks on each
// component live in ui_components.lua and this body only sees whether they passed.
TEST_F(UIComponentsScriptTest, TheComponentsFromAScript) {
    gs::SceneDocument::InstantiateScene(nlohmann::json::parse(gs::BuiltinFirstScene()));
    gs::GameManager::ResetForTests();
    // Each "ref" names a node of the same template, with a slash for a nested one: "Bar/Glow" is
    // the Glow child of Bar. Renaming a node means changing its refs too.
    auto screen = std::make_shared<gs::Prefab>("screen", nlohmann::json::parse(R"({"name": "Screen", "rect": true,
      "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "ReorderBaseUI"}, {"type": "CommonSelector", "fields": {"name": "first", "value": {"ref": "Ok"}}}],
      "children": [
        {"name": "Ok", "rect": true, "transform": {"anchoredPosition": [100, 200], "sizeDelta": [160, 80]},
         "components": [{"type": "Image"}, {"type": "TutorialUIHeightLight", "fields": {"m_Id": "ok"}}]},
        {"name": "Mask", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "CustomMask", "fields": {"color": [0, 0, 0, 0.6], "m_IsPlayAnim": false}}]},
        {"name": "Name", "rect": true,
         "components": [{"type": "TMP_InputField"},
                        {"type": "CheckInputLength", "fields": {"m_Input": {"ref": "Name"}, "m_CharLimit": 4, "m_SplitType": 4}}]},
        {"name": "Icon", "rect": true, "components": [{"type": "CustomMatImage"}]},
        {"name": "Bar", "rect": true, "transform": {"sizeDelta": [200, 20]},
         "components": [{"type": "Progressbar", "fields": {"type": "Filled", "m_Header": {"ref": "Bar/Glow"}}}],
         "children": [{"name": "Glow", "rect": true}]},
        {"name": "Hero", "components": [{"type": "SpriteRenderer", "fields": {"sortingOrder": 5}}]}]})"));
    // The local screen pointer owns the prefab and must outlive the script run, since scripts hold
    // engine objects weakly.
    gs::lua::Push(L(), std::shared_ptr<gs::Object>(screen));
    lua_setglobal(L(), "screenPrefab");
    ASSERT_TRUE(RunScript("ui_components.lua")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

class UISystemHookTest : public BootFixture {};

TEST_F(UISystemHookTest, DestroyingTheUiRootClosesTheScriptsWindows) {
    // ClearGameWindows copies its counter into the plain global closed, because the test reads a
    // global by name. GameInit attaches the hook, so the hook exists only once the game has
    // started.
    MainScript(R"(
        LuaUiManager = {closed = 0}
        function LuaUiManager:ClearGameWindows() self.closed = self.closed + 1; closed = self.closed end
        function GameInit() GameObject.Find("UISystem"):AddComponent("UISystemBehaviour") end
        function LuaMainTick() end
        function GameExit() end)");
    Boot();
    Frames(2);
    // Destroying at once lets the next line read the count without another frame. Exactly 1 is
    // wanted: a missed call leaves closed unset, a repeated one gives 2.
    gs::World::Main().DestroyImmediate(gs::World::Main().Find("UISystem"));
    EXPECT_EQ(Global("closed"), 1);
}

}  // namespace
