// The small UI components: whole units for a one-axis scroll view, a
// private material per image, the order shifter adding its base, the UI
// root's hook before the scripts exist, the safe-area viewport, the rig's
// UI scale, and the named reference.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ObjectResolver.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/CubismRenderController.h"
#include "engine/ui/Mask.h"
#include "scripting/LuaManager.h"
#include "ui/CommonSelector.h"
#include "ui/CubismUIAspector.h"
#include "ui/CustomMatImage.h"
#include "ui/CustomScrollRect.h"
#include "ui/GameUtils.h"
#include "ui/ReorderBaseUI.h"
#include "ui/UICameraBehaviour.h"
#include "ui/UIRootFixture.h"
#include "ui/UISystemBehaviour.h"

namespace gs::test {
namespace {

// Its content-moving hook in reach, and its bound updates counted.
class OpenScrollRect : public CustomScrollRect {
public:
    using CustomScrollRect::SetContentAnchoredPosition;
    int boundUpdates = 0;

protected:
    void UpdateBounds() override {
        ++boundUpdates;
        CustomScrollRect::UpdateBounds();
    }
};

class SmallComponentsTest : public UIRootTest {};

TEST_F(SmallComponentsTest, AOneAxisScrollViewKeepsWholeUnits) {
    RectTransform* view = Rect("View", {0, 0}, {300, 300});
    RectTransform* content = Rect("Content", {0, 0}, {300, 900}, view);
    auto* scroll = view->gameObject()->AddComponent<OpenScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    const struct {
        bool horizontal, vertical;
        glm::vec2 asked, got;
    } cases[] = {
        {false, true, {7.3f, 10.2f}, {0, 11}},          // vertical only: x stays, y rounded up
        {true, false, {-4.5f, 3.3f}, {-4, 0}},          // horizontal only
        {true, true, {2.25f, -1.75f}, {2.25f, -1.75f}},  // both ways: kept as given
    };
    for (const auto& c : cases) {
        content->anchoredPosition = {0, 0};
        scroll->horizontal = c.horizontal;
        scroll->vertical = c.vertical;
        scroll->SetContentAnchoredPosition(c.asked);
        EXPECT_EQ(content->anchoredPosition, c.got) << c.asked.x << ", " << c.asked.y;
    }
    scroll->horizontal = false;
    scroll->vertical = true;
    content->anchoredPosition = {0, 11};
    int before = scroll->boundUpdates;
    scroll->SetContentAnchoredPosition({0, 11});  // the same place: nothing
    scroll->SetContentAnchoredPosition({5, 10.5f});  // x stays, y rounds up to where it is
    EXPECT_EQ(scroll->boundUpdates, before);
    scroll->SetContentAnchoredPosition({0, 20.01f});
    EXPECT_EQ(content->anchoredPosition.y, 21.0f);
    EXPECT_EQ(scroll->boundUpdates, before + 1);
}

TEST_F(SmallComponentsTest, EachImageGetsAMaterialOfItsOwn) {
    auto shared = std::make_shared<Material>("UI/Gray");
    auto* a = Rect("A", {0, 0}, {10, 10})->gameObject()->AddComponent<CustomMatImage>();
    auto* b = Rect("B", {0, 0}, {10, 10})->gameObject()->AddComponent<CustomMatImage>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    GameUtils::SetUIGray(a->gameObject(), true);
    EXPECT_TRUE(a->GetCustomMaterial()->IsKeywordEnabled("GRAY_ON"));
    EXPECT_FALSE(b->GetCustomMaterial()->IsKeywordEnabled("GRAY_ON"));
    EXPECT_FALSE(shared->IsKeywordEnabled("GRAY_ON"));
    EXPECT_EQ(a->materialForRendering(), a->GetCustomMaterial());  // made once, drawn with
    EXPECT_EQ(a->GetCustomMaterial()->shader()->GetName(), "UI/Gray");
    GameUtils::SetUIGray(a->gameObject(), false);
    EXPECT_FALSE(a->GetCustomMaterial()->IsKeywordEnabled("GRAY_ON"));
    // Inactive images are left as they are.
    b->gameObject()->SetActive(false);
    GameUtils::SetUIGray(root, true);
    EXPECT_TRUE(a->GetCustomMaterial()->IsKeywordEnabled("GRAY_ON"));
    EXPECT_FALSE(b->GetCustomMaterial()->IsKeywordEnabled("GRAY_ON"));

    // Under a mask, the private material is made from the masked one and
    // kept when the mask goes.
    RectTransform* view = Rect("View", {0, 0}, {10, 10});
    view->gameObject()->AddComponent<Image>();
    auto* mask = view->gameObject()->AddComponent<Mask>();
    auto* masked = Rect("C", {0, 0}, {10, 10}, view)->gameObject()->AddComponent<CustomMatImage>();
    auto own = masked->GetCustomMaterial();
    EXPECT_EQ(own->GetInt("_Stencil"), 1);
    mask->SetEnabled(false);
    EXPECT_EQ(masked->materialForRendering(), own);
}

TEST_F(SmallComponentsTest, RefreshSortOrderAddsItsBase) {
    GameObject* top = World::Main().CreateGameObject("Top");
    auto* order = top->AddComponent<ReorderBaseUI>();
    auto* sprite = World::Main().CreateGameObject("Sprite", top->transform())->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = 5;
    auto* rig = World::Main().CreateGameObject("Rig", top->transform())->AddComponent<CubismRenderController>();
    auto* hidden = World::Main().CreateGameObject("Hidden", top->transform())->AddComponent<SpriteRenderer>();
    hidden->gameObject()->SetActive(false);
    order->RefreshSortOrder(100);
    EXPECT_EQ(sprite->sortingOrder, 105);
    EXPECT_EQ(rig->SortingOrder, 100);
    order->RefreshSortOrder(100);
    EXPECT_EQ(sprite->sortingOrder, 205);
    EXPECT_EQ(hidden->sortingOrder, 0);
    // GameUtils reaches the shifters below an object, inactive ones too.
    top->SetActive(false);
    GameUtils::RefreshOrderInLayer(top, 1);
    EXPECT_EQ(sprite->sortingOrder, 205);  // the shifter ran, its renderers are not active
    top->SetActive(true);
    GameUtils::RefreshOrderInLayer(top, -5);
    EXPECT_EQ(sprite->sortingOrder, 200);
}

TEST_F(SmallComponentsTest, TheUiRootsHookBeforeTheScriptsExist) {
    ASSERT_EQ(LuaManager::GetInstanceNotCreate(), nullptr);
    root->AddComponent<UISystemBehaviour>();
    World::Main().DestroyImmediate(root);  // nothing to call, nothing fails
    EXPECT_EQ(LuaManager::GetInstanceNotCreate(), nullptr);
}

TEST_F(SmallComponentsTest, TheUiCameraKeepsToTheSafeArea) {
    Make(1080, 2340);
    Screen::SetSafeArea({0, 100, 1080, 2140});
    uiCamera->gameObject()->AddComponent<UICameraBehaviour>();
    Ticks(1);
    EXPECT_FLOAT_EQ(uiCamera->rect.x, 0.0f);
    EXPECT_NEAR(uiCamera->rect.y, 0.0427f, 5e-5f);
    EXPECT_FLOAT_EQ(uiCamera->rect.z, 1.0f);
    EXPECT_NEAR(uiCamera->rect.w, 0.9145f, 5e-5f);
    EXPECT_EQ(RootRect()->rect(), glm::vec4(-540, -1070, 1080, 2140));  // the UI fills the safe area
    // A safe area off to one side keeps the whole width.
    Make(2340, 1080);
    Screen::SetSafeArea({80, 0, 2180, 1080});
    uiCamera->gameObject()->AddComponent<UICameraBehaviour>();
    Ticks(1);
    EXPECT_EQ(uiCamera->rect.x, 0.0f);
    EXPECT_NEAR(uiCamera->rect.z, 2180.0f / 2340.0f, 1e-6f);
}

TEST_F(SmallComponentsTest, TheRigsUiScaleFollowsTheSafeAreasShape) {
    const struct {
        glm::vec2 safe;
        float factor;
    } cases[] = {
        {{1080, 2340}, 7.5f / (1080.0f / 2340.0f) / 13.34f},  // 1.218
        {{1080, 1620}, 1.0f},                                 // wider than the design shape
        {{750, 1334}, 1.0f},
        {{0, 1920}, 1.0f},  // no width (or height): unchanged
        {{1080, 0}, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CubismUIAspector::ScaleFactor(c.safe, {7.5f, 13.34f}), c.factor, 1e-5f) << c.safe.x << " " << c.safe.y;
    EXPECT_NEAR(CubismUIAspector::ScaleFactor({1080, 2340}, {7.5f, 13.34f}), 1.218f, 5e-4f);

    Make(1080, 2340);
    GameObject* rig = World::Main().CreateGameObject("Rig");
    rig->transform()->localScale = {2, 2, 1};
    rig->AddComponent<CubismUIAspector>();
    Ticks(1);
    EXPECT_NEAR(rig->transform()->localScale.x, 2 * 1.2183f, 5e-4f);
    EXPECT_NEAR(rig->transform()->localScale.z, 1.2183f, 5e-4f);
}

TEST_F(SmallComponentsTest, ANamedReference) {
    GameObject* target = World::Main().CreateGameObject("Target");
    CommonSelector s;
    EXPECT_EQ(s.name, "Default");
    EXPECT_EQ(s.value(), nullptr);
    s.ApplyFields(nlohmann::json::parse(R"({"name": "icon", "value": {"ref": "Target"}})"),
                  ObjectResolver({target}, false));
    EXPECT_EQ(s.name, "icon");
    EXPECT_EQ(s.value(), target);
    World::Main().DestroyImmediate(target);
    EXPECT_EQ(s.value(), nullptr);
}

}  // namespace
}  // namespace gs::test
