// The tween components over the tweening facility, configured from
// templates.
#include <gtest/gtest.h>

#include "effects/TweenAlphaBehaviour.h"
#include "effects/TweenColorBehaviour.h"
#include "effects/TweenPositionBehaviour.h"
#include "effects/TweenRotationBehaviour.h"
#include "effects/TweenScaleBehaviour.h"
#include "effects/TweenShakePositionBehaviour.h"
#include "effects/UIRotationBehaviour.h"
#include "effects/EffectsFixture.h"
#include "engine/animation/Tweener.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace gs {
namespace {

using test::EffectsTest;
using TweenBehaviourTest = EffectsTest;

// Time runs in steps of 0.125 s, which binary fractions hold exactly, so the values can be
// compared without a margin. The fade sits on the panel alone and reaches the label because that
// is a child.
TEST_F(TweenBehaviourTest, AutoPlayFadeShowsTheStartThenFadesAfterItsDelayAndCallsBackOnce) {
    // Inactive until its callback is registered, as a script would do it
    // between instantiating and showing.
    GameObject* go = Make(R"({"name": "Panel", "active": false, "rect": true,
      "components": [{"type": "Graphic", "fields": {"color": [1, 1, 1, 1]}},
                     {"type": "TweenAlphaBehaviour", "fields": {"m_FromAlpha": 0, "m_ToAlpha": 1,
                        "m_Duration": 0.5, "m_DelayTime": 1, "m_LoopType": "None"}}],
      "children": [{"name": "Label", "rect": true, "components": [{"type": "Graphic"}]}]})");
    auto* tween = go->GetComponent<TweenAlphaBehaviour>();
    auto* panel = go->GetComponent<Graphic>();
    auto* label = go->transform()->GetChild(0)->gameObject()->GetComponent<Graphic>();
    // Note records the number of the table it is called with, or 0 when there is none. Registering
    // must come before the activation, which starts the tween.
    tween->RegisterTweenFinishEvent(Table(7), Note());
    go->SetActive(true);
    EXPECT_FLOAT_EQ(panel->color.a, 0.0f);  // at once
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(panel->color.a, 0.0f);  // held through the delay
    Seconds(0.25);
    // 1.25 s in all, less the delay of 1 s, is half of the 0.5 s duration.
    EXPECT_FLOAT_EQ(panel->color.a, 0.5f);
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.25);
    EXPECT_FLOAT_EQ(panel->color.a, 1.0f);
    EXPECT_EQ(panel->color, glm::vec4(1.0f));  // red, green and blue untouched
    // Runs long past the end, so that a second callback would have been recorded.
    Seconds(2.0);
    EXPECT_EQ(calls, std::vector<int>{7});
}

// In relative mode the two ends are offsets from where the object stands when play begins: here 10
// + 0 and 10 + 5.
TEST_F(TweenBehaviourTest, RelativeRevertPlaysBackFromWhereItStands) {
    GameObject* go = Make(R"({"name": "Card", "transform": {"localPosition": [10, 0, 0]},
      "components": [{"type": "TweenPositionBehaviour", "fields": {"m_IsAutoPlay": false,
        "m_FromPosition": [0, 0, 0], "m_ToPosition": [5, 0, 0], "m_IsRelative": true, "m_Duration": 1}}]})");
    auto* tween = go->GetComponent<TweenPositionBehaviour>();
    tween->PlayRevert();
    // Playing in reverse puts the object on the far end at once, before any tick, and then moves
    // it back to 10.
    EXPECT_EQ(go->transform()->localPosition, glm::vec3(15, 0, 0));
    Seconds(0.5);
    EXPECT_EQ(go->transform()->localPosition, glm::vec3(12.5f, 0, 0));
    Seconds(0.5);
    EXPECT_EQ(go->transform()->localPosition, glm::vec3(10, 0, 0));
    // Absolute mode and the reset, which is absolute in both.
    tween->Stop(true);
    // The reset puts m_FromPosition in as it is, so the object lands on 0 and not on the 10 it
    // started from.
    EXPECT_EQ(go->transform()->localPosition, glm::vec3(0, 0, 0));
    // The mode is read when play begins, so changing it between two runs is enough: this run goes
    // from 0 to 5.
    tween->m_IsRelative = false;
    tween->PlayForward();
    Seconds(1.0);
    EXPECT_EQ(go->transform()->localPosition, glm::vec3(5, 0, 0));
}

// Disabling counts as breaking off, not as finishing: the start scale comes back inside the call
// and the callback stays silent.
TEST_F(TweenBehaviourTest, DisablingMidwayResetsAndStopsWithoutACallback) {
    GameObject* go = Make(R"({"name": "Button",
      "components": [{"type": "TweenScaleBehaviour", "fields": {"m_FromScale": [1, 1, 1],
        "m_ToScale": [2, 2, 2], "m_Duration": 1}}]})");
    auto* tween = go->GetComponent<TweenScaleBehaviour>();
    tween->RegisterTweenFinishEvent(Table(1), Note());
    Seconds(0.5);
    EXPECT_EQ(go->transform()->localScale, glm::vec3(1.5f));
    tween->SetEnabled(false);
    EXPECT_EQ(go->transform()->localScale, glm::vec3(1.0f));
    // Only half a second was left to run, so a tween that had survived would have changed the
    // scale or called back by now.
    Seconds(2.0);
    EXPECT_EQ(go->transform()->localScale, glm::vec3(1.0f));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tweener::Count(*go), 0);
    // The length comes from the settings and does not need a running tween.
    EXPECT_FLOAT_EQ(tween->GetLength(), 1.0f);
}

// Stopping works by name on the object, and tweens that are given no name share the default one.
// Two components that must be stopped separately need names of their own.
TEST_F(TweenBehaviourTest, TwoTweensNamedDefaultStopEachOther) {
    GameObject* go = Make(R"({"name": "Icon", "rect": true,
      "components": [{"type": "Graphic"},
        {"type": "TweenScaleBehaviour", "fields": {"m_FromScale": [1, 1, 1], "m_ToScale": [3, 3, 3], "m_Duration": 1}},
        {"type": "TweenAlphaBehaviour", "fields": {"m_FromAlpha": 1, "m_ToAlpha": 0, "m_Duration": 1}}]})");
    Seconds(0.5);
    // False leaves the values where they stand, so both tweens stay at their halfway point: 1 + (3
    // - 1) x 0.5 = 2 for the scale and 0.5 for the alpha.
    go->GetComponent<TweenAlphaBehaviour>()->Stop(false);
    Seconds(1.0);
    EXPECT_EQ(go->transform()->localScale, glm::vec3(2.0f));  // the scale stopped with the fade
    EXPECT_FLOAT_EQ(go->GetComponent<Graphic>()->color.a, 0.5f);
}

// Completion reports: a name other than the component's is ignored, none
// or its own is not; the shake takes every report; unregistering clears
// whatever callback is there, given any callback; an event adds and
// removes by identity.
TEST_F(TweenBehaviourTest, FinishCallbacksAndReports) {
    GameObject* go = Make(R"({"name": "X", "components": [
        {"type": "TweenScaleBehaviour", "fields": {"m_IsAutoPlay": false, "m_TweenName": "pop"}},
        {"type": "TweenShakePositionBehaviour", "fields": {"m_IsAutoPlay": false}}]})");
    auto* scale = go->GetComponent<TweenScaleBehaviour>();
    auto* shake = go->GetComponent<TweenShakePositionBehaviour>();
    scale->RegisterTweenFinishEvent(Table(1), Note());
    shake->AddTweenFinishEvent(Note());
    // Autoplay is off, so the reports made here by hand are the only ones. "other" reaches the
    // shake alone and gives 0; the empty name and "pop" each give 1 from the scale and then 0 from
    // the shake.
    for (const char* name : {"other", "", "pop"}) {
        scale->OnComplete(name);
        shake->OnComplete(name);
    }
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 0, 1, 0}));

    calls.clear();
    scale->UnRegisterTweenFinishEvent(Table(2), TweenCompleteDelete());  // empty: nothing happens
    scale->OnComplete("pop");
    scale->UnRegisterTweenFinishEvent(Table(2), Note());  // another callback still clears
    scale->OnComplete("pop");
    // The single 1 comes from the report after the empty callback. The second unregistering
    // cleared the callback, so the last report recorded nothing.
    EXPECT_EQ(calls, std::vector<int>{1});
    // The table goes together with the callback, so the component no longer holds on to it.
    EXPECT_TRUE(scale->m_LuaTable.IsNil());

    calls.clear();
    // The number is the callback's identity for removal and is not what it records. After 11 is
    // removed, 12 remains and records 0, for want of a table.
    scale->AddTweenFinishEvent(Note(11));
    scale->AddTweenFinishEvent(Note(12));
    scale->RemoveTweenFinishEvent(11);
    scale->OnComplete("");
    EXPECT_EQ(calls, std::vector<int>{0});
    scale->RegisterTweenFinishEvent(Table(3), Note());  // replaces the list
    scale->OnComplete("");
    // Had 12 still been in the list, a third entry would be here.
    EXPECT_EQ(calls, (std::vector<int>{0, 3}));
}

TEST_F(TweenBehaviourTest, RotationAndShakeComeBackWhereTheyBelong) {
    GameObject* go = Make(R"({"name": "Dial", "components": [
        {"type": "TweenRotationBehaviour", "fields": {"m_FromAngle": [0, 0, 0], "m_ToAngle": [0, 0, 90],
          "m_Duration": 1, "m_LoopType": 2, "m_LoopTimes": 2, "m_EaseType": "InOutQuad"}}]})");
    Seconds(0.25);
    // A quarter of the way in, InOutQuad gives 2 x 0.25 x 0.25 = 0.125, so the dial stands at
    // 11.25 degrees.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.0f * 0.125f, 1e-3f);
    Seconds(1.0);
    // At 1.25 s the way back is a quarter done, and the easing has taken off 0.125 of the angle:
    // 78.75 degrees are left.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.0f * 0.875f, 1e-3f);  // on the way back
    Seconds(1.0);
    // The way there and the way back count as one loop each, so two loops end after 2 s at the
    // starting angle.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);

    GameObject* shaken = Make(R"({"name": "Cam", "transform": {"localPosition": [3, 4, 0]}, "components": [
        {"type": "TweenShakePositionBehaviour", "fields": {"m_Amount": [1, 1, 0], "m_Duration": 1}}]})");
    auto* shake = shaken->GetComponent<TweenShakePositionBehaviour>();
    shake->AddTweenFinishEvent(Note());
    Seconds(0.5);
    // The shake moves the object around this position and restores it at the end, so it must be
    // taken before the first offset is applied.
    EXPECT_EQ(shake->m_Position, glm::vec3(3, 4, 0));  // recorded before the first frame
    EXPECT_NE(shaken->transform()->localPosition, glm::vec3(3, 4, 0));
    Seconds(0.5);
    EXPECT_EQ(shaken->transform()->localPosition, glm::vec3(3, 4, 0));
    EXPECT_EQ(calls, std::vector<int>{0});
    shake->PlayForward();
    Seconds(0.25);
    shake->SetEnabled(false);  // stops and goes home
    // The home position comes back inside the call, without waiting for a tick.
    EXPECT_EQ(shaken->transform()->localPosition, glm::vec3(3, 4, 0));
}

// Angles are read back in the range from 0 to 360, so a quarter turn backwards shows as 270. A
// speed of 0 is replaced by 1 when the component is enabled and would otherwise leave the spinner
// still.
TEST_F(TweenBehaviourTest, UIRotationTurnsAtItsSpeed) {
    struct Case {
        float speed;
        float zAfterOneSecond;
        float speedAfter;
    };
    for (Case c : {Case{-90.0f, 270.0f, -90.0f}, Case{0.0f, 1.0f, 1.0f}, Case{45.0f, 45.0f, 45.0f}}) {
        SCOPED_TRACE(c.speed);
        GameObject* go = World::Main().CreateGameObject("Spinner", nullptr, true);
        auto* spin = go->AddComponent<UIRotationBehaviour>();
        // The component starts with its default speed as soon as it is added to an active object.
        // Switching it off and on around the change makes it start again with the speed of this
        // case.
        spin->SetEnabled(false);
        spin->m_Speed = c.speed;
        spin->SetEnabled(true);
        EXPECT_FLOAT_EQ(spin->m_Speed, c.speedAfter);
        Seconds(1.0);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, c.zAfterOneSecond, 1e-2f);
        spin->SetEnabled(false);
        // Spinning has no end of its own, so disabling has to remove the tween.
        EXPECT_EQ(Tweener::Count(*go), 0);
    }
    // A quarter turn a second turns a full turn in four, and keeps going.
    GameObject* go = World::Main().CreateGameObject("Spinner", nullptr, true);
    go->AddComponent<UIRotationBehaviour>()->m_Speed = -90.0f;
    // The spinner is already turning at its default speed, and playing again applies the new one.
    go->GetComponent<UIRotationBehaviour>()->PlayTween();
    Seconds(5.0);
    // 5 s at -90 degrees is -450: one full turn and another quarter, which reads as 270.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 270.0f, 1e-2f);
}

TEST_F(TweenBehaviourTest, ColourTweenDrivesWholeColours) {
    GameObject* go = Make(R"({"name": "Badge", "rect": true, "components": [{"type": "Graphic"},
        {"type": "TweenColorBehaviour", "fields": {"m_FromColor": [1, 0, 0, 1], "m_ToColor": [0, 0, 1, 0.5],
          "m_Duration": 1}}]})");
    auto* g = go->GetComponent<Graphic>();
    EXPECT_EQ(g->color, glm::vec4(1, 0, 0, 1));
    Seconds(0.5);
    // The four channels move independently, alpha included: halfway from 1 to 0.5 is 0.75.
    EXPECT_EQ(g->color, glm::vec4(0.5f, 0, 0.5f, 0.75f));
    go->SetActive(false);
    // Deactivating the object resets the tween just as disabling the component does.
    EXPECT_EQ(g->color, glm::vec4(1, 0, 0, 1));
}

// With m_IsUI off the fade works on materials and covers the children's renderers too. Each shader
// gets the colour property it has, _TintColor for the particles and _Color for the sprite, while
// the sprite's own colour member keeps its 0.4.
TEST_F(TweenBehaviourTest, AFadeOverParticlesTintsThemAndLeavesTheSprite) {
    GameObject* go = Make(R"({"name": "Coin", "components": [
        {"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 0.4], "material": {"shader": "Sprites/Default"}}},
        {"type": "TweenAlphaBehaviour", "fields": {"m_IsUI": false, "m_FromAlpha": 1, "m_ToAlpha": 0,
          "m_Duration": 1}}],
      "children": [{"name": "Glow", "components": [{"type": "ParticleSystemRenderer",
        "fields": {"materials": [{"shader": "Particles/Additive"}]}}]}]})");
    auto* sprite = go->GetComponent<SpriteRenderer>();
    auto* glow = go->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystemRenderer>();
    EXPECT_FLOAT_EQ(glow->materials()[0]->GetColor("_TintColor").a, 1.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(glow->materials()[0]->GetColor("_TintColor").a, 0.5f);
    EXPECT_FLOAT_EQ(sprite->material()->GetColor("_Color").a, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.4f);
}

// Off the UI, both colour members drive the material property they name (by
// name or number), from the start state, which disabling puts back.
TEST_F(TweenBehaviourTest, ColourMembersDriveTheNamedMaterialColour) {
    // Each text is the middle of a document: it begins with the type and leaves the fields open,
    // so that the settings common to both cases can be added behind it. The number 4 selects the
    // same property as "_TintColor" does.
    for (const char* tween : {R"("TweenColorBehaviour", "fields": {"m_NamedValueColor": "_TintColor",
                                 "m_FromColor": [1, 1, 1, 1], "m_ToColor": [1, 1, 1, 0])",
                              R"("TweenAlphaBehaviour", "fields": {"m_NamedValueColor": 4,
                                 "m_FromAlpha": 1, "m_ToAlpha": 0)"}) {
        std::string doc = std::string(R"({"name": "Lamp", "components": [
            {"type": "SpriteRenderer", "fields": {"material": {"shader": "Particles/Additive"}}},
            {"type": )") + tween + R"(, "m_IsUI": false, "m_Duration": 1}}]})";
        GameObject* go = Make(doc.c_str());
        const auto& material = go->GetComponent<SpriteRenderer>()->material();
        EXPECT_FLOAT_EQ(material->GetColor("_TintColor").a, 1.0f) << tween;
        Seconds(0.5);
        EXPECT_FLOAT_EQ(material->GetColor("_TintColor").a, 0.5f) << tween;
        // The material has this colour as well, and it must stay as it was, since only the named
        // property is driven.
        EXPECT_FLOAT_EQ(material->GetColor("_Color").a, 1.0f) << tween;
        go->SetActive(false);
        EXPECT_FLOAT_EQ(material->GetColor("_TintColor").a, 1.0f) << tween;
    }
}

// An unknown easing name, a loop type out of range and an unknown colour property each make the
// whole template fail when it is instantiated, instead of falling back to a default.
TEST_F(TweenBehaviourTest, BadTemplateFieldsAreNamed) {
    EXPECT_THROW(Make(R"({"name": "B", "components": [{"type": "TweenScaleBehaviour",
        "fields": {"m_EaseType": "Wobbly"}}]})"), SceneDocumentError);
    EXPECT_THROW(Make(R"({"name": "B", "components": [{"type": "TweenAlphaBehaviour",
        "fields": {"m_LoopType": 7}}]})"), SceneDocumentError);
    EXPECT_THROW(Make(R"({"name": "B", "components": [{"type": "TweenColorBehaviour",
        "fields": {"m_NamedValueColor": "_Glow"}}]})"), SceneDocumentError);
}

}  // namespace
}  // namespace gs
