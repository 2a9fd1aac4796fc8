/*
 * Drives an event system with hand-made pointer calls and checks which objects hear about them, in
 * what order. A test builds boxes on the fixture's canvas, has their triggers write to one shared
 * log, sends presses, moves and releases, then compares and empties that log. Because the log is
 * one string, the expected values pin down the order between objects as well as the events
 * themselves. Other tests ask the raycaster directly for rectangles and hits, or check that
 * callbacks may change or destroy what is calling them.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRaycaster.h"

namespace {

using gs::EventTriggerType;
using Kind = gs::EventTriggerType;

// A 720x1280 screen with one overlay canvas and an event system; every
// delivery to a trigger made by Watch is written to mLog as "Name:kind".
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests();
        gs::Screen::SetDeviceSize(720, 1280);
        mCanvasObject = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
        mCanvas = mCanvasObject->AddComponent<gs::Canvas>();
        mCanvas->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
        mEvents = gs::World::Main().CreateGameObject("EventSystem")->AddComponent<gs::EventSystem>();
    }
    // Runs while the fixture is still alive, which matters because the callbacks made by Watch
    // hold its this pointer and write to mLog.
    void TearDown() override { gs::World::ResetForTests(); }

    // Without a parent the box goes on the canvas. A later box is drawn over its earlier siblings,
    // so the order of Box calls decides which one is hit. Passing target as false leaves out the
    // Graphic, and the raycaster then passes over the box.
    gs::GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, gs::GameObject* parent = nullptr,
                        bool target = true) {
        auto* go = gs::World::Main().CreateGameObject(name, (parent ? parent : mCanvasObject)->transform(), true);
        // The cast holds because the object was created with true as its last argument; an object
        // made without it, like the event system's, must not be passed to Rect.
        auto* rt = static_cast<gs::RectTransform*>(go->transform());
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        if (target) go->AddComponent<gs::Graphic>();
        return go;
    }
    static gs::RectTransform& Rect(gs::GameObject* go) { return *static_cast<gs::RectTransform*>(go->transform()); }
    // The callbacks keep go as a raw pointer and read its name at delivery, so a watched object
    // has to be alive whenever its trigger fires.
    void Watch(gs::GameObject* go, std::initializer_list<Kind> kinds) {
        auto* t = gs::EventTrigger::Get(go);
        for (Kind k : kinds)
            t->AddEntry(k, [this, go, k](gs::PointerEventData&) {
                mLog += (mLog.empty() ? "" : " ") + go->GetName() + ":" + Name(k);
            });
    }
    static std::string Name(Kind k) {
        switch (k) {
            case Kind::PointerEnter: return "enter";
            case Kind::PointerExit: return "exit";
            case Kind::PointerDown: return "down";
            case Kind::PointerUp: return "up";
            case Kind::PointerClick: return "click";
            case Kind::Drag: return "drag";
            case Kind::Drop: return "drop";
            case Kind::Select: return "select";
            case Kind::Deselect: return "deselect";
            case Kind::BeginDrag: return "begin";
            case Kind::EndDrag: return "end";
            default: return "other";
        }
    }
    // Empties the log as it returns it, so an expectation sees just what was delivered since the
    // previous Take.
    std::string Take() { return std::exchange(mLog, ""); }
    // Takes an offset from the middle of the 720x1280 screen, with y growing upwards: At(100, 0)
    // is (460, 640), the centre of a box placed at {100, 0} on the canvas.
    static glm::vec2 At(float x, float y) { return {360.0f + x, 640.0f + y}; }
    void Click(glm::vec2 p) {
        mEvents->PointerDown(p);
        mEvents->PointerUp(p);
    }

    gs::GameObject* mCanvasObject = nullptr;
    gs::Canvas* mCanvas = nullptr;
    gs::EventSystem* mEvents = nullptr;
    std::string mLog;
};

TEST_F(EventSystemTest, ScreenRectsFollowAnchorsPivotScaleAndTheCanvas) {
    auto* panel = Box("Panel", {100, 0}, {200, 400});
    auto* child = Box("Child", {0, 0}, {50, 20}, panel);
    struct Case {
        const char* what;
        std::function<void()> setup;
        gs::GameObject* go;
        // Left, bottom, width and height in pixels. For Panel the centre is at x 360 + 100 = 460,
        // and half its width of 200 to the left gives 360.
        glm::vec4 rect;
    };
    // The cases build on one another: a setup changes the same Panel and Child and nothing is put
    // back in between, so reordering or removing one alters the rectangles expected after it.
    const Case cases[] = {
        {"centred in the canvas", [] {}, panel, {360 + 100 - 100, 640 - 200, 200, 400}},
        {"centred in its parent", [] {}, child, {460 - 25, 640 - 10, 50, 20}},
        {"pivot at the bottom left", [&] { Rect(child).pivot = {0, 0}; }, child, {460, 640, 50, 20}},
        {"anchored to the parent's top right corner",
         [&] {
             // Panel covers x 360 to 560 and y 440 to 840, so its top right corner is (560, 840).
             // With pivot and anchors all at {1, 1}, Child's own top right corner lands there.
             Rect(child).pivot = {1, 1};
             Rect(child).anchorMin = Rect(child).anchorMax = {1, 1};
         },
         child, {560 - 50, 840 - 20, 50, 20}},
        {"stretched across the parent",
         [&] {
             Rect(child).pivot = {0.5f, 0.5f};
             Rect(child).anchorMin = {0, 0};
             Rect(child).anchorMax = {1, 1};
             // With the anchors spread apart, sizeDelta is added to the parent's size: 200 - 20 =
             // 180 wide and 400 - 20 = 380 high, which leaves a margin of 10 on every side.
             Rect(child).sizeDelta = {-20, -20};
         },
         child, {360 + 10, 440 + 10, 180, 380}},
        {"a parent scaled by 2", [&] { Rect(panel).localScale = {2, 2, 1}; }, child, {460 - 180, 640 - 380, 360, 760}},
        {"a canvas scale factor of 2",
         [&] {
             // Undoes the previous case's scale, so that the doubling comes from the canvas alone.
             // The factor applies to the offset as well as the size: the centre moves to 360 + 200
             // and the width becomes 400.
             Rect(panel).localScale = {1, 1, 1};
             mCanvas->scaleFactor = 2;
         },
         panel, {360 + 200 - 200, 640 - 400, 400, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        auto r = gs::UIRaycaster::ScreenRect(*c.go);
        // Has to be an ASSERT, since the loop below dereferences the result.
        ASSERT_TRUE(r);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ((*r)[i], c.rect[i]) << i;
    }
    // The loop has just found a rectangle for Panel, so the change of render mode alone is what
    // leaves it without one.
    mCanvas->renderMode = gs::Canvas::RenderMode::WorldSpace;
    EXPECT_FALSE(gs::UIRaycaster::ScreenRect(*panel));
    EXPECT_TRUE(gs::UIRaycaster::RaycastAll(At(0, 0)).empty());
}

TEST_F(EventSystemTest, TheTopmostTargetIsHit) {
    auto* back = Box("Back", {0, 0}, {400, 400});
    auto* front = Box("Front", {0, 0}, {100, 100});
    auto* hole = Box("Hole", {0, 0}, {50, 50}, nullptr, false);  // no graphic
    auto* glass = Box("Glass", {0, 0}, {50, 50});
    // Glass is the last sibling and covers the centre, so it would win there if its graphic still
    // took raycasts.
    glass->GetComponent<gs::Graphic>()->raycastTarget = false;
    EXPECT_EQ(gs::EventSystem::RaycastTop(At(0, 0)), front);
    // Front reaches 50 pixels from the centre and Back 200, so (100, 100) is on Back alone and
    // (300, 0) is past both.
    EXPECT_EQ(gs::EventSystem::RaycastTop(At(100, 100)), back);
    EXPECT_EQ(gs::EventSystem::RaycastTop(At(300, 0)), nullptr);
    // The list runs from the topmost hit down, and its first entry is what RaycastTop returned
    // above.
    EXPECT_EQ(gs::UIRaycaster::RaycastAll(At(0, 0)), (std::vector<gs::GameObject*>{front, back}));

    front->transform()->SetAsFirstSibling();  // now drawn first, under Back
    EXPECT_EQ(gs::EventSystem::RaycastTop(At(0, 0)), back);
    back->SetActive(false);
    EXPECT_EQ(gs::EventSystem::RaycastTop(At(0, 0)), front);

    // A canvas with a higher sorting order is on top whatever the tree order.
    auto* overlayObject = gs::World::Main().CreateGameObject("Overlay", nullptr, true);
    overlayObject->transform()->SetAsFirstSibling();
    overlayObject->AddComponent<gs::Canvas>()->sortingOrder = 5;
    auto* popup = Box("Popup", {0, 0}, {10, 10}, overlayObject);
    EXPECT_EQ(gs::EventSystem::RaycastTop(At(0, 0)), popup);
    (void)hole;
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestObjectTakingTheirKind) {
    auto* list = Box("List", {0, 0}, {400, 400});
    auto* item = Box("Item", {0, 0}, {100, 100}, list);
    auto* icon = Box("Icon", {0, 0}, {20, 20}, item);
    Watch(list, {Kind::PointerDown, Kind::PointerUp, Kind::BeginDrag, Kind::Drag, Kind::EndDrag});
    Watch(item, {Kind::PointerClick});

    Click(At(0, 0));  // on the icon: down and up go to the list, the click to the item
    EXPECT_EQ(Take(), "List:down List:up Item:click");

    // The item takes clicks only, so a drag that starts on it reaches the list.
    mEvents->PointerDown(At(0, 0));
    // 40 pixels is past the drag threshold, so this single move sends both the begin and the first
    // drag.
    mEvents->PointerMove(At(0, 40));
    mEvents->PointerUp(At(0, 40));
    // The release at 40 is still within Item, which reaches to 50, yet no click follows, because
    // the press had turned into a drag. List took both the press and the drag, so its up waits for
    // the release and comes before the end.
    EXPECT_EQ(Take(), "List:down List:begin List:drag List:up List:end");
    (void)icon;
}

TEST_F(EventSystemTest, ClicksNeedThePressAndReleaseOverTheSameTarget) {
    auto* a = Box("A", {-100, 0}, {100, 100});
    auto* b = Box("B", {100, 0}, {100, 100});
    Watch(a, {Kind::PointerDown, Kind::PointerUp, Kind::PointerClick});
    Watch(b, {Kind::PointerClick});
    // Keeps the 200 pixels between A and B from counting as a drag, so the missing click is down
    // to the two targets being different.
    mEvents->pixelDragThreshold = 1000;
    mEvents->PointerDown(At(-100, 0));
    mEvents->PointerUp(At(100, 0));
    // The up goes to A, which took the press, although the pointer is over B by then.
    EXPECT_EQ(Take(), "A:down A:up");
    Click(At(100, 0));
    EXPECT_EQ(Take(), "B:click");
    Click(At(0, 300));  // over nothing
    EXPECT_EQ(Take(), "");
}

TEST_F(EventSystemTest, DragsBeginPastTheThresholdAndSendUpToAnotherPressTarget) {
    auto* scroll = Box("Scroll", {0, 0}, {400, 400});
    auto* cell = Box("Cell", {0, 0}, {100, 100}, scroll);
    auto* bin = Box("Bin", {150, 0}, {50, 50}, scroll);
    Watch(scroll, {Kind::BeginDrag, Kind::Drag, Kind::EndDrag});
    Watch(cell, {Kind::PointerDown, Kind::PointerUp, Kind::PointerClick});
    Watch(bin, {Kind::Drop});

    mEvents->PointerDown(At(0, 0));
    mEvents->PointerMove(At(9, 0));  // under 10 pixels: nothing yet
    EXPECT_EQ(Take(), "Cell:down");
    // Exactly 10 pixels from the press is enough: the threshold itself already counts as a drag.
    mEvents->PointerMove(At(10, 0));
    // Cell took the press but Scroll takes the drag, so Cell gets its up as soon as the drag
    // begins. It hears nothing more at the release, neither a second up nor a click.
    EXPECT_EQ(Take(), "Scroll:begin Cell:up Scroll:drag");
    EXPECT_TRUE(mEvents->GetPointerEventData().dragging);
    // The delta is measured from the previous move, 10 - 9 = 1, and not from where the press
    // began.
    EXPECT_EQ(mEvents->GetPointerEventData().delta, glm::vec2(1, 0));
    mEvents->PointerMove(At(150, 0));
    mEvents->PointerUp(At(150, 0));
    // The drop goes to the object under the pointer and comes before the end, which goes to the
    // object being dragged.
    EXPECT_EQ(Take(), "Scroll:drag Bin:drop Scroll:end");
    EXPECT_FALSE(mEvents->GetPointerEventData().dragging);
    EXPECT_EQ(mEvents->GetPointerEventData().pointerDrag(), nullptr);
}

TEST_F(EventSystemTest, HoverEntersAndExitsEachObjectOfTheChain) {
    auto* panel = Box("Panel", {0, 0}, {400, 400});
    auto* a = Box("A", {-100, 0}, {100, 100}, panel);
    auto* b = Box("B", {100, 0}, {100, 100}, panel);
    for (auto* go : {panel, a, b}) Watch(go, {Kind::PointerEnter, Kind::PointerExit});
    mEvents->PointerMove(At(-100, 0));
    // Enters run from the innermost object outwards, and so do the exits at the end of the test.
    EXPECT_EQ(Take(), "A:enter Panel:enter");
    mEvents->PointerMove(At(100, 0));
    // Panel is an ancestor of both A and B, so moving between them neither leaves nor enters it.
    EXPECT_EQ(Take(), "A:exit B:enter");
    mEvents->PointerMove(At(0, 300));
    EXPECT_EQ(Take(), "B:exit Panel:exit");
}

TEST_F(EventSystemTest, PressingSelectsTheSelectTarget) {
    auto* field = Box("Field", {-100, 0}, {100, 100});
    auto* other = Box("Other", {100, 0}, {100, 100});
    Watch(field, {Kind::Select, Kind::Deselect, Kind::PointerDown});
    Watch(other, {Kind::PointerDown});
    mEvents->PointerDown(At(-100, 0));
    EXPECT_EQ(Take(), "Field:down Field:select");
    EXPECT_EQ(mEvents->currentSelectedGameObject(), field);
    mEvents->PointerUp(At(-100, 0));
    mEvents->PointerDown(At(100, 0));
    // The old selection is given up before the new press is delivered, whereas a new select
    // follows its down. Other takes no Select, so pressing it leaves nothing selected.
    EXPECT_EQ(Take(), "Field:deselect Other:down");
    EXPECT_EQ(mEvents->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, ButtonsInvokeTheirListenersOnClick) {
    auto* ok = Box("Ok", {0, 0}, {100, 50});
    auto* label = Box("Label", {0, 0}, {80, 30}, ok);
    auto* button = ok->AddComponent<gs::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Click(At(0, 0));  // on the label: bubbles to the button
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->IsSelected());
    button->interactable = false;
    Click(At(0, 0));
    // Switched back on so that the next click is stopped by the disabled component alone; either
    // condition by itself must keep the count at 1.
    button->interactable = true;
    button->SetEnabled(false);
    Click(At(0, 0));
    EXPECT_EQ(clicks, 1);
    (void)label;
}

TEST_F(EventSystemTest, CallbacksMayDestroyAndRebindWhileEventsRun) {
    auto* a = Box("A", {0, 0}, {100, 100});
    auto* trigger = gs::EventTrigger::Get(a);
    int downs = 0;
    trigger->AddEntry(Kind::PointerDown, [&](gs::PointerEventData&) {
        ++downs;
        // An entry added during a delivery does not join that delivery, so the first press counts
        // once and not twice.
        trigger->AddEntry(Kind::PointerDown, [&](gs::PointerEventData&) { ++downs; });
    });
    // Destroys the object whose trigger is running. From here on a and trigger dangle, which is
    // why the check below looks A up by name.
    trigger->AddEntry(Kind::PointerUp, [&](gs::PointerEventData&) { gs::World::Main().DestroyImmediate(a); });
    trigger->AddEntry(Kind::PointerUp, [&](gs::PointerEventData&) { ++downs; });  // not reached: its trigger is gone
    Click(At(0, 0));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(gs::World::Main().Find("A"), nullptr);
    // Nothing is left under the pointer, and the event system must not deliver to the destroyed A
    // that it last pressed.
    Click(At(0, 0));
    EXPECT_EQ(downs, 1);
}

TEST_F(EventSystemTest, UIEventListenersMayRemoveThemselvesWhileInvoked) {
    gs::UIEvent<float> changed;
    std::string log;
    // The 7 after the callback is the key that RemoveListener looks for, which lets the listener
    // take itself off the list in the middle of the call.
    changed.AddListener([&](float v) { log += "a" + std::to_string(static_cast<int>(v)); changed.RemoveListener(7); }, 7);
    changed.AddListener([&](float) { log += "b"; changed.AddListener([&](float) { log += "c"; }); });
    changed.Invoke(1.0f);
    changed.Invoke(2.0f);
    // The first Invoke gives a1 and b: a is removed, and the c that b adds has to wait. The second
    // gives b and that one c, while b adds another.
    EXPECT_EQ(log, "a1bbc");
    // What remains is b and the two listeners it added.
    EXPECT_EQ(changed.GetListenerCount(), 3);
}

TEST_F(EventSystemTest, TheCurrentSystemIsTheLastEnabled) {
    EXPECT_EQ(gs::EventSystem::current(), mEvents);
    auto* second = gs::World::Main().CreateGameObject("Second")->AddComponent<gs::EventSystem>();
    EXPECT_EQ(gs::EventSystem::current(), second);
    second->SetEnabled(false);
    // Disabling the newer system hands the role back to the earlier one, which had stayed enabled
    // throughout.
    EXPECT_EQ(gs::EventSystem::current(), mEvents);
}

}  // namespace
