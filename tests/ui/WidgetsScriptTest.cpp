// The widgets' script surface over screens made from templates.
#include "lua/engine/EngineScriptFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace {

// Template parses a document into a prefab and publishes it under a global name; the script then
// picks the templates up by those names.
class WidgetsScriptTest : public EngineScriptFixture {
protected:
    // Scripts hold engine objects weakly: the test owns the templates.
    void Template(const char* global, const char* doc) {
        mPrefabs.push_back(std::make_shared<gs::Prefab>(global, nlohmann::json::parse(doc)));
        // The pointer is pushed as its Object base, and the copy kept in mPrefabs holds the prefab
        // alive after this call returns.
        gs::lua::Push(L(), std::shared_ptr<gs::Object>(mPrefabs.back()));
        lua_setglobal(L(), global);
    }
    std::vector<std::shared_ptr<gs::Prefab>> mPrefabs;
};

TEST_F(WidgetsScriptTest, EveryWidgetFromTemplatesAndScripts) {
    // The canvas is made in the world and passed as a plain pointer, so it needs no entry in
    // mPrefabs. Overlay mode spares the test a camera.
    auto* canvas = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
    canvas->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
    gs::lua::Push(L(), canvas);
    lua_setglobal(L(), "canvas");
    // Rows of 100 in a view 500 high need 500 / 100 + 1 = 6 cells. Content starts with none, and
    // the cells have their own template below.
    Template("listPrefab", R"({"name": "List", "rect": true, "transform": {"sizeDelta": [300, 500]},
      "components": [
        {"type": "ScrollRect", "fields": {"content": {"ref": "Content"}, "horizontal": false,
                                          "movementType": 0, "inertia": false}},
        {"type": "UIWrapContent", "fields": {"m_ItemHeigh": 100, "m_ItemWidth": 300, "m_OneRowCount": 1}}],
      "children": [{"name": "Content", "rect": true,
        "transform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}}]})");
    // Anchors and pivot sit at the top centre, so a row's offset counts down from the content's
    // top edge: row 2 belongs at y = -200.
    Template("cellPrefab", R"({"name": "Cell", "rect": true,
      "transform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [300, 100]},
      "children": [{"name": "Label", "rect": true, "components": [{"type": "Text"}]}]})");
    // The smallest items give the pool size: 600 / 80 rounds up to 8, plus one makes 9. Content is
    // pinned to the bottom so it grows upwards. Template stands beside Content, not in it, because
    // the content's children are the pool cells.
    Template("chatPrefab", R"({"name": "Chat", "rect": true, "transform": {"sizeDelta": [400, 600]},
      "components": [
        {"type": "ScrollRect", "fields": {"content": {"ref": "Content"}, "horizontal": false}},
        {"type": "UIChatList", "fields": {"mMinItemHeight": 80, "mTemplate": {"ref": "Template"}}}],
      "children": [
        {"name": "Content", "rect": true,
         "transform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 0]}},
        {"name": "Template", "rect": true, "transform": {"sizeDelta": [400, 10]},
         "components": [
           {"type": "VerticalLayoutGroup", "fields": {"padding": [10, 10, 10, 10], "childForceExpandHeight": false}},
           {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}],
         "children": [{"name": "Label", "rect": true,
                       "components": [{"type": "Text", "fields": {"fontSize": 24}}]}]}]})");
    // Five cells of 200 exactly cover the ring's width of 1000. Drag is the one child without a
    // UIDragItem.
    Template("ringPrefab", R"({"name": "Ring", "rect": true, "transform": {"sizeDelta": [1000, 300]},
      "components": [{"type": "CustomtLoopScrollRect", "fields": {"m_CellWidth": 200}}],
      "children": [
        {"name": "c0", "rect": true, "components": [{"type": "UIDragItem"}]},
        {"name": "c1", "rect": true, "components": [{"type": "UIDragItem"}]},
        {"name": "c2", "rect": true, "components": [{"type": "UIDragItem"}]},
        {"name": "c3", "rect": true, "components": [{"type": "UIDragItem"}]},
        {"name": "c4", "rect": true, "components": [{"type": "UIDragItem"}]},
        {"name": "Drag", "rect": true, "components": [{"type": "Graphic"}, {"type": "UIDragView"}]}]})");
    // Four pages of 750 make up the content's 3000. With the pivot on the left edge, page k starts
    // at x = -750 * k, so the last one, p3, is at -2250.
    Template("pagesPrefab", R"({"name": "Pages", "rect": true, "transform": {"sizeDelta": [750, 600]},
      "components": [
        {"type": "ScrollRect", "fields": {"content": {"ref": "Content"}, "vertical": false}},
        {"type": "PageView", "fields": {"width": 750}}],
      "children": [{"name": "Content", "rect": true,
        "transform": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [3000, 600]},
        "children": [{"name": "p0", "rect": true}, {"name": "p1", "rect": true},
                     {"name": "p2", "rect": true}, {"name": "p3", "rect": true}]}]})");

    // A failed setup script ends the test here, since afterFrames would then check a half-built
    // screen.
    ASSERT_TRUE(RunScript("ui_widgets.lua")) << FirstError();
    Frames(30);
    EXPECT_TRUE(CallGlobal("afterFrames")) << FirstError();
    EXPECT_TRUE(mErrors.empty()) << FirstError();
    // The whole list is compared, so exactly one warning must appear, saying that the page number
    // does not exist. A second warning fails the test just as a missing one does.
    EXPECT_EQ(Console(gs::ConsoleChannel::Warning), std::vector<std::string>{"页码不存在"});
}

}  // namespace
