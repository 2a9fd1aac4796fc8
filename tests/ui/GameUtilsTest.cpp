// GameUtils: tooltip placement (the clamps, above or below the target, the
// lower bound first), conversions between the world, the screen and the UI
// and what they give without their cameras, the touch tests, the rig test,
// rich-text escapes, the frame mode and the small visual settings.
#include "ui/GameUtils.h"

#include <gmock/gmock.h>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/rig/CubismDrawable.h"
#include "engine/rig/CubismRaycastable.h"
#include "engine/rig/CubismRaycaster.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshProUGUI.h"
#include "shell/BuildSettings.h"
#include "ui/UIRootFixture.h"

namespace gs::test {
namespace {

MATCHER_P(Near, v, "") {
    return glm::length(arg - decltype(arg)(v)) < 1e-2f;
}

class GameUtilsTest : public UIRootTest {
protected:
    void SetUp() override {
        Make(750, 1334);
        Input::ResetForTests();
    }
    void TearDown() override {
        Input::ResetForTests();
        BuildSettings::ResetForTests();
        QualitySettings::SetVSyncCount(1);
        Application::SetTargetFrameRate(-1);
        UIRootTest::TearDown();
    }
};

TEST_F(GameUtilsTest, TipsGoBesideTheirTargetInsideTheCanvas) {
    RectTransform* panel = Rect("Tips", {0, 0}, {300, 200});
    const struct {
        glm::vec2 target;
        float height;
        glm::vec2 placed;
    } cases[] = {
        {{300, 400}, 100, {215, 250}},     // upper half: below it; x stopped by the right padding
        {{300, -400}, 100, {215, -250}},   // lower half: above it
        {{-370, -650}, 100, {-215, -500}},
        {{0, -100}, 1200, {0, 557}},       // above a tall target: stopped by the top padding
    };
    for (const auto& c : cases) {
        RectTransform* target = Rect("Target", c.target, {80, c.height});
        GameUtils::SetTipsPosition(panel, target, 0, 10, 0, 10);
        EXPECT_THAT(panel->anchoredPosition, Near(c.placed)) << c.target.x << ", " << c.target.y;
        World::Main().DestroyImmediate(target->gameObject());
    }
    // Beside a screen point, with the target's height given.
    GameUtils::SetTipsPosition3D(panel, Screen(300, 400), 100, 0, 10, 0, 10);
    EXPECT_THAT(panel->anchoredPosition, Near(glm::vec2(215, 250)));
    // A panel wider than the canvas: the lower bound wins.
    panel->sizeDelta = {800, 200};
    GameUtils::SetTipsPosition3D(panel, Screen(0, 0), 100, 0, 10, 0, 10);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 400 - 375 + 10);
    // Nothing to place, or nothing to place it beside.
    panel->anchoredPosition = {1, 1};
    GameUtils::SetTipsPosition(panel, nullptr, 0, 0, 0, 0);
    GameUtils::SetTipsPosition(nullptr, panel, 0, 0, 0, 0);
    GameUtils::SetTipsPosition(panel, uiCamera->transform(), 0, 0, 0, 0);  // not a rectangle
    EXPECT_EQ(panel->anchoredPosition, glm::vec2(1, 1));
}

TEST_F(GameUtilsTest, ConversionsBetweenWorldScreenAndUi) {
    RectTransform* panel = Rect("Panel", {100, 50}, {200, 200});
    GameObject* plain = World::Main().CreateGameObject("Plain");
    // Screen to UI, and the world place of a UI object back to a UI point.
    EXPECT_THAT(GameUtils::ScreenPos2UiPos(Screen(30, -40)), Near(glm::vec2(30, -40)));
    RectTransform* icon = Rect("Icon", {-20, 10}, {10, 10}, panel);
    EXPECT_THAT(GameUtils::UiWorldPos2UiPos(root, icon->position()), Near(glm::vec2(80, 60)));
    EXPECT_THAT(GameUtils::UiWorldPos2UiPos(panel->gameObject(), icon->position()), Near(glm::vec2(-20, 10)));
    EXPECT_EQ(GameUtils::UiWorldPos2UiPos(plain, icon->position()), glm::vec2(0.0f));  // no rectangle
    EXPECT_EQ(GameUtils::UiWorldPos2UiPos(nullptr, icon->position()), glm::vec2(0.0f));
    // Without a main camera the world has no screen place.
    EXPECT_EQ(GameUtils::WorldPos2ScreenPos({1, 2, 3}), glm::vec2(0.0f));
    EXPECT_EQ(GameUtils::ScreenPos2WorldPos({1, 2}), glm::vec3(0.0f));
    EXPECT_EQ(GameUtils::WorldPos2UiPos(root, {0, 0, 0}), glm::vec2(0.0f));
    GameObject* eye = World::Main().CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->localPosition = {0, 0, -10};
    auto* main = eye->AddComponent<Camera>();
    main->orthographicSize = 6.67f;
    // One world unit is 1334 / 13.34 = 100 pixels.
    EXPECT_THAT(GameUtils::WorldPos2ScreenPos({1, 2, 0}), Near(Screen(100, 200)));
    EXPECT_THAT(GameUtils::WorldPos2UiPos(root, {1, 2, 0}), Near(glm::vec2(100, 200)));
    EXPECT_THAT(GameUtils::ScreenPos2WorldPos(Screen(-50, 0)), Near(glm::vec3(-0.5f, 0, -10)));
    plain->transform()->localPosition = {1, 0, 0};
    plain->transform()->localScale = {2, 2, 2};
    EXPECT_THAT(GameUtils::LocalPosToWorldPos(plain->transform(), {1, 1, 0}), Near(glm::vec3(3, 2, 0)));
    EXPECT_EQ(GameUtils::LocalPosToWorldPos(nullptr, {1, 1, 0}), glm::vec3(0.0f));
}

TEST_F(GameUtilsTest, WhatTheTouchHits) {
    RectTransform* button = Rect("Button", {0, 0}, {200, 100});
    button->gameObject()->AddComponent<Graphic>();
    RectTransform* label = Rect("Label", {0, 0}, {50, 50}, button);
    label->gameObject()->AddComponent<Graphic>();
    Input::Queue(InputEvent::MouseDown(Screen(0, 0)));
    Ticks(1);
    EXPECT_TRUE(GameUtils::IsClickedGameObject(label->gameObject()));
    EXPECT_TRUE(GameUtils::IsClickedGameObject(button->gameObject()));
    EXPECT_TRUE(GameUtils::IsClickOnUI());
    Input::Queue(InputEvent::MouseMove(Screen(80, 0)));  // only the button is under it now
    Ticks(1);
    EXPECT_TRUE(GameUtils::IsClickedGameObject(button->gameObject()));
    EXPECT_FALSE(GameUtils::IsClickedGameObject(label->gameObject()));
    EXPECT_FALSE(GameUtils::IsClickedGameObject(nullptr));
    EXPECT_FALSE(GameUtils::IsClickOnUI());  // the button went down in an earlier frame
    // On a device the first touch decides.
    BuildSettings::Set("target.profile", "android");
    Input::Queue(InputEvent::MouseUp());
    Input::Queue(InputEvent::TouchDown(0, Screen(300, 500)));
    Ticks(1);
    EXPECT_FALSE(GameUtils::IsClickOnUI());
    Input::Queue(InputEvent::TouchMove(0, Screen(10, 10)));
    Ticks(1);
    EXPECT_TRUE(GameUtils::IsClickOnUI());
}

TEST_F(GameUtilsTest, AWorldPointOnARiggedCharacter) {
    GameObject* model = World::Main().CreateGameObject("Model");
    model->AddComponent<CubismRaycaster>();
    GameObject* part = World::Main().CreateGameObject("Arm", model->transform());
    part->AddComponent<CubismDrawable>()->rect = {0, 0, 1, 2};
    part->AddComponent<CubismRaycastable>();
    EXPECT_TRUE(GameUtils::IsWorldPosOnLive2DModel(model, {0.5f, 1.0f, 0}));
    EXPECT_FALSE(GameUtils::IsWorldPosOnLive2DModel(model, {1.5f, 1.0f, 0}));
    EXPECT_FALSE(GameUtils::IsWorldPosOnLive2DModel(part, {0.5f, 1.0f, 0}));  // no ray caster there
    EXPECT_FALSE(GameUtils::IsWorldPosOnLive2DModel(nullptr, {0.5f, 1.0f, 0}));
    part->transform()->localPosition = {0, 0, -2};  // behind where the ray starts
    EXPECT_FALSE(GameUtils::IsWorldPosOnLive2DModel(model, {0.5f, 1.0f, 0}));
}

TEST_F(GameUtilsTest, RichTextEscapes) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"plain 中文", "plain 中文"},
        {"a\\nb\\tc\\r", "a\nb\tc\r"},
        {"\\u4E2D\\u6587", "中文"},
        {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
        {"\\x41\\101\\0", std::string("AA\0", 3)},
        {"\\\\ \\. \\\" \\[", "\\ . \" ["},
        {"\\cA\\e", "\x01\x1B"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtils::String2RichText(c.in), c.out) << c.in;
    for (const char* bad : {"\\q", "ends\\", "\\u12", "\\x4", "\\c1", "\\8"})
        EXPECT_THROW(GameUtils::String2RichText(bad), std::invalid_argument) << bad;
}

TEST_F(GameUtilsTest, VisualSettings) {
    GameUtils::SetHighFrameMode(false);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_EQ(QualitySettings::EffectiveFrameRate(), 30);
    GameUtils::SetHighFrameMode(true);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    Material m("UI/Default");
    GameUtils::SetMaterialShaderFloat(&m, "_FadeOver", 0.5f);
    GameUtils::SetMaterialShaderColor(&m, "_FadeColor", {1, 0, 0, 1});
    GameUtils::SetMaterialShaderFloat(nullptr, "_FadeOver", 0.5f);
    EXPECT_EQ(m.GetFloat("_FadeOver"), 0.5f);
    EXPECT_EQ(m.GetColor("_FadeColor"), glm::vec4(1, 0, 0, 1));

    GameObject* fx = World::Main().CreateGameObject("Fx");
    auto* particles = fx->AddComponent<ParticleSystemRenderer>();
    auto mat = std::make_shared<Material>("Particles/Additive");
    GameUtils::SetParticleSystemMat(fx, mat);
    EXPECT_EQ(particles->sharedMaterial(), mat);
    GameUtils::SetParticleSystemMat(root, mat);  // no particle renderer: nothing

    // The plain texts first, then the text-mesh ones, wherever they are.
    RectTransform* box = Rect("Box", {0, 0}, {10, 10});
    auto* mesh = Rect("Title", {0, 0}, {10, 10}, box)->gameObject()->AddComponent<TextMeshProUGUI>();
    auto* a = box->gameObject()->AddComponent<Text>();
    RectTransform* hidden = Rect("Hidden", {0, 0}, {10, 10}, box);
    auto* b = hidden->gameObject()->AddComponent<Text>();
    auto* hiddenMesh = Rect("Note", {0, 0}, {10, 10}, hidden)->gameObject()->AddComponent<TextMeshProUGUI>();
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(GameUtils::GetAllTextComponentsOnUI(box->gameObject()), (std::vector<Component*>{a, b, mesh, hiddenMesh}));
    EXPECT_TRUE(GameUtils::GetAllTextComponentsOnUI(nullptr).empty());
}

}  // namespace
}  // namespace gs::test
