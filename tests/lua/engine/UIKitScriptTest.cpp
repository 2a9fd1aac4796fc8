// The UI toolkit's script surface, over templates as screens are built.
#include "EngineScriptFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace {

// Builds a scroll view and a cell from JSON templates and hands them to a script as globals,
// together with an overlay canvas. The script checks itself in two steps, once as it is loaded and
// once in afterFrame, with one engine frame between them.
class UIKitScriptTest : public EngineScriptFixture {};

TEST_F(UIKitScriptTest, ScrollViewAndCellsFromTemplates) {
    auto* canvasObject = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
    canvasObject->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
    // Viewport fills the view. Content stretches across it and hangs from its top edge: a
    // sizeDelta of 0 gives it the full width of 600, while its height starts at 0 and is left to
    // the fitter. Three cells would add two gaps of 10, so 20 of spacing.
    auto view = std::make_shared<gs::Prefab>("View", nlohmann::json::parse(R"({
      "name": "View", "rect": true, "transform": {"sizeDelta": [600, 100]},
      "components": [{"type": "ScrollRect", "fields": {
          "content": {"ref": "Viewport/Content"}, "viewport": {"ref": "Viewport"},
          "horizontal": false, "movementType": 2, "inertia": false}}],
      "children": [{"name": "Viewport", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "children": [{"name": "Content", "rect": true,
          "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
          "components": [
            {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "childForceExpandHeight": false}},
            {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}]}]}]})"));
    auto cell = std::make_shared<gs::Prefab>("Cell", nlohmann::json::parse(R"({
      "name": "Cell", "rect": true,
      "components": [{"type": "Text", "fields": {"fontSize": 30, "text": ""}}]})"));
    gs::lua::Push(L(), canvasObject);
    lua_setglobal(L(), "canvas");
    gs::lua::Push(L(), std::shared_ptr<gs::Object>(view));
    lua_setglobal(L(), "viewPrefab");
    gs::lua::Push(L(), std::shared_ptr<gs::Object>(cell));
    lua_setglobal(L(), "cellPrefab");

    ASSERT_TRUE(RunScript("engine_uikit.lua")) << FirstError();
    Frames(1);
    EXPECT_TRUE(CallGlobal("afterFrame")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
}

}  // namespace
