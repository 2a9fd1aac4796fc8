// The button press effect: pressing grows the button by its scale tween and
// releasing brings it back, through the event trigger it adds; a button
// without a scale tween gets the entries and no effect.
#include "effects/UIButtonEffectBehaviour.h"

#include "EffectsFixture.h"
#include "effects/TweenScaleBehaviour.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"

namespace gs::test {
namespace {

// Adds nothing to the fixture but a suite name of its own.
class UIButtonEffectTest : public EffectsTest {};

TEST_F(UIButtonEffectTest, PressGrowsReleaseReturns) {
    // Fixes the screen size so that {200, 200} is its middle, where the button lies with its
    // default rectangle.
    Screen::SetDeviceSize(400, 400);
    World::Main().CreateGameObject("Canvas", nullptr, true)->AddComponent<Canvas>()->renderMode =
        Canvas::RenderMode::ScreenSpaceOverlay;
    auto* events = World::Main().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* button = Make(R"({"name": "Button", "rect": true, "components": [
        {"type": "Graphic"},
        {"type": "TweenScaleBehaviour", "fields": {"m_IsAutoPlay": false, "m_FromScale": [1, 1, 1],
                                                   "m_ToScale": [1.2, 1.2, 1], "m_Duration": 0.25}},
        {"type": "UIButtonEffectBehaviour"}]})");
    // The button is made outside the canvas and must be moved below it before pointer events can
    // reach it. False keeps its local placement, so it lands in the middle.
    button->transform()->SetParent(World::Main().Find("Canvas")->transform(), false);
    // The document lists no trigger, so the one found here was added by the effect.
    auto* trigger = button->GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->EntryCount(EventTriggerType::PointerDown), 1);
    EXPECT_EQ(trigger->EntryCount(EventTriggerType::PointerUp), 1);
    auto* fx = button->GetComponent<UIButtonEffectBehaviour>();
    EXPECT_EQ(fx->m_TweenScale(), button->GetComponent<TweenScaleBehaviour>());

    events->PointerDown({200, 200});
    // Twice the tween's 0.25 s, so the scale has settled before it is read.
    Seconds(0.5);
    EXPECT_NEAR(button->transform()->localScale.x, 1.2f, 1e-4f);
    // Releasing plays the same tween backwards, from 1.2 to 1.
    events->PointerUp({200, 200});
    Seconds(0.5);
    EXPECT_NEAR(button->transform()->localScale.x, 1.0f, 1e-4f);

    GameObject* plain = Make(R"({"name": "Plain", "components": [{"type": "UIButtonEffectBehaviour"}]})");
    auto* none = plain->GetComponent<UIButtonEffectBehaviour>();
    EXPECT_EQ(none->m_TweenScale(), nullptr);
    // Called directly, as this object has no graphic and is on no canvas, so no pointer could
    // press it.
    none->ButtonPressEvent();  // no tween: nothing
    none->ButtonUpEvent();
    EXPECT_EQ(plain->transform()->localScale, glm::vec3(1.0f));
    // Counted over both event types: one entry for the press and one for the release, added
    // although there is no tween to play.
    EXPECT_EQ(plain->GetComponent<EventTrigger>()->EntryCount(), 2);
}

}  // namespace
}  // namespace gs::test
