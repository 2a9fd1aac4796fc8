// Masks: the stencil values of nested masks and what they clip, a mask's
// graphic that is not shown, graphics that are not maskable, a canvas
// sorting on its own, the ninth level, touches outside a mask; rectangle
// masks clipping to where they overlap, less their padding.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Material.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRaycaster.h"
#include "OverlayCanvasFixture.h"

namespace gs::test {
namespace {

using MaskTest = OverlayCanvasTest;

TEST_F(MaskTest, NestedMasksWriteTheirBitsAndClipWhatIsBelow) {
    Graphic* outer = Make("Outer", {200, 200});
    outer->gameObject()->AddComponent<Mask>();
    Graphic* inner = Make("Inner", {100, 100}, outer->gameObject());
    inner->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Graphic* deep = Make("Deep", {300, 300}, inner->gameObject());
    Graphic* side = Make("Side", {300, 300}, outer->gameObject());
    Graphic* free = Make("Free", {300, 300}, inner->gameObject());
    free->maskable = false;
    const struct {
        Graphic* g;
        int stencil, compare, op, read, write, colour;
        std::vector<Graphic*> clips;
    } cases[] = {
        {outer, 1, StencilMaterial::Always, StencilMaterial::Replace, 255, 255, 15, {}},
        {inner, 3, StencilMaterial::Equal, StencilMaterial::Replace, 1, 3, 0, {outer}},
        {deep, 3, StencilMaterial::Equal, StencilMaterial::Keep, 3, 0, 15, {outer, inner}},
        {side, 1, StencilMaterial::Equal, StencilMaterial::Keep, 1, 0, 15, {outer}},
    };
    for (const auto& c : cases) {
        auto m = c.g->materialForRendering();
        const std::string& n = c.g->gameObject()->GetName();
        ASSERT_NE(m, Graphic::defaultMaterial()) << n;
        EXPECT_EQ(m->GetInt("_Stencil"), c.stencil) << n;
        EXPECT_EQ(m->GetInt("_StencilComp"), c.compare) << n;
        EXPECT_EQ(m->GetInt("_StencilOp"), c.op) << n;
        EXPECT_EQ(m->GetInt("_StencilReadMask"), c.read) << n;
        EXPECT_EQ(m->GetInt("_StencilWriteMask"), c.write) << n;
        EXPECT_EQ(m->GetInt("_ColorMask"), c.colour) << n;
        EXPECT_EQ(m->GetInt("_UseUIAlphaClip"), c.op == StencilMaterial::Replace ? 1 : 0) << n;
        EXPECT_EQ(c.g->StencilMasks(), c.clips) << n;
    }
    EXPECT_EQ(free->materialForRendering(), Graphic::defaultMaterial());
    EXPECT_TRUE(free->StencilMasks().empty());
    // A nested canvas sorting on its own starts the count again.
    GameObject* popup = W().CreateGameObject("Popup", inner->transform(), true);
    popup->AddComponent<Canvas>()->overrideSorting = true;
    Graphic* onTop = Make("OnTop", {10, 10}, popup);
    EXPECT_TRUE(onTop->StencilMasks().empty());
    EXPECT_EQ(onTop->materialForRendering(), Graphic::defaultMaterial());
    popup->GetComponent<Canvas>()->overrideSorting = false;
    EXPECT_EQ(onTop->StencilMasks(), (std::vector<Graphic*>{outer, inner}));
    EXPECT_FALSE(Graphic::defaultMaterial()->HasProperty("_Stencil"));  // the shared one untouched

    // The masked copy follows its source's values, and is made once.
    auto own = std::make_shared<Material>("UI/Default");
    deep->SetMaterial(own);
    auto first = deep->materialForRendering();
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(deep->materialForRendering(), first);
    EXPECT_EQ(first->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(first->GetInt("_Stencil"), 3);

    // The outer mask switched off: the inner one is the first level.
    outer->gameObject()->GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(outer->materialForRendering(), Graphic::defaultMaterial());
    EXPECT_EQ(inner->materialForRendering()->GetInt("_StencilComp"), StencilMaterial::Always);
    EXPECT_EQ(deep->StencilMasks(), std::vector<Graphic*>{inner});
    EXPECT_EQ(side->materialForRendering(), Graphic::defaultMaterial());
    // A mask without a graphic of its own does nothing.
    GameObject* bare = W().CreateGameObject("Bare", root->transform(), true);
    bare->AddComponent<Mask>();
    Graphic* under = Make("Under", {10, 10}, bare);
    EXPECT_TRUE(under->StencilMasks().empty());
}

TEST_F(MaskTest, TouchesOutsideTheMaskReachNothingBelowIt) {
    Graphic* mask = Make("Mask", {100, 100});
    mask->gameObject()->AddComponent<Mask>();
    Graphic* wide = Make("Wide", {300, 300}, mask->gameObject());
    EXPECT_EQ(UIRaycaster::RaycastAll({200, 200}).front(), wide->gameObject());
    EXPECT_TRUE(UIRaycaster::RaycastAll({320, 200}).empty());  // inside the wide one, outside the mask
    mask->gameObject()->GetComponent<Mask>()->SetEnabled(false);
    EXPECT_EQ(UIRaycaster::RaycastAll({320, 200}), std::vector<GameObject*>{wide->gameObject()});
}

TEST_F(MaskTest, ANinthLevelHasNoRoom) {
    GameObject* parent = root;
    std::vector<Graphic*> masks;
    for (int i = 0; i < 9; ++i) {
        masks.push_back(Make("M", {100, 100}, parent));
        masks.back()->gameObject()->AddComponent<Mask>();
        parent = masks.back()->gameObject();
    }
    Graphic* leaf = Make("Leaf", {10, 10}, parent);
    ConsoleCapture console;
    auto ninth = masks.back()->materialForRendering();
    masks.back()->materialForRendering();
    EXPECT_EQ(console.errors.size(), 1u);  // said once
    // It draws as any graphic below the eight, and clips nothing more.
    EXPECT_EQ(ninth->GetInt("_StencilOp"), StencilMaterial::Keep);
    EXPECT_EQ(ninth->GetInt("_Stencil"), 255);
    EXPECT_EQ(masks.back()->StencilMasks(), std::vector<Graphic*>(masks.begin(), masks.end() - 1));
    EXPECT_EQ(leaf->StencilMasks(), std::vector<Graphic*>(masks.begin(), masks.end() - 1));
    EXPECT_EQ(masks[7]->materialForRendering()->GetInt("_Stencil"), 255);  // the eighth writes the top bit
}

TEST_F(MaskTest, RectangleMasksClipToWhereTheyOverlap) {
    Graphic* view = Make("View", {200, 100});  // screen x 100..300, y 150..250
    view->gameObject()->AddComponent<RectMask2D>()->padding = {10, 0, 0, 20};
    Graphic* panel = Make("Panel", {200, 200}, view->gameObject(), {100, 0});  // x 200..400, y 100..300
    auto* inner = panel->gameObject()->AddComponent<RectMask2D>();
    Graphic* item = Make("Item", {400, 400}, panel->gameObject());
    Graphic* free = Make("Free", {400, 400}, panel->gameObject());
    free->maskable = false;
    Graphic* outside = Make("Outside", {10, 10});
    const struct {
        Graphic* g;
        std::optional<glm::vec4> clip;
    } cases[] = {
        {view, glm::vec4(110, 150, 190, 80)},  // its own rectangle less the padding
        {item, glm::vec4(200, 150, 100, 80)},
        {free, std::nullopt},
        {outside, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.g->ClipRect(), c.clip) << c.g->gameObject()->GetName();
    EXPECT_EQ(UIRaycaster::RaycastAll({250, 200}).front(), free->gameObject());
    EXPECT_TRUE(UIRaycaster::RaycastAll({350, 200}).empty());  // outside the view
    EXPECT_TRUE(UIRaycaster::RaycastAll({250, 240}).empty());  // in the top padding
    // Padding wider than the rectangle leaves nothing; no overlap leaves nothing.
    inner->padding = {150, 0, 150, 0};
    EXPECT_EQ(item->ClipRect(), glm::vec4(350, 150, 0, 80));
    inner->padding = glm::vec4(0.0f);
    static_cast<RectTransform*>(panel->transform())->anchoredPosition = {300, 0};
    auto none = item->ClipRect();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->z, 0.0f);
}

// Every kind of change to the source after the first ask shows in the copy at
// the next one, and so does a change of the settings; a value set on the copy
// itself gives way to the source's again.
TEST(StencilMaterial, FollowsEveryChangeOfItsSource) {
    StencilMaterial stencil;
    auto base = std::make_shared<Material>("UI/Default");
    const StencilMaterial::Settings settings{1, StencilMaterial::Replace, StencilMaterial::Always, 15, 255, 255};
    const auto made = stencil.For(base, settings);
    ASSERT_NE(made, nullptr);
    auto texture = std::make_shared<Texture2D>("t", 1, 1, std::vector<std::uint8_t>(4));
    auto other = std::make_shared<Material>("Custom/Other");
    other->SetFloat("_Other", 7);
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool(const Material&)> shows;
    } cases[] = {
        {"float", [&] { base->SetFloat("_Cutoff", 0.5f); },
         [](const Material& m) { return m.GetFloat("_Cutoff") == 0.5f; }},
        {"colour", [&] { base->SetColor({1, 0, 0, 1}); },
         [](const Material& m) { return m.color() == glm::vec4(1, 0, 0, 1); }},
        {"vector", [&] { base->SetVector("_V", {1, 2, 3, 4}); },
         [](const Material& m) { return m.GetVector("_V") == glm::vec4(1, 2, 3, 4); }},
        {"texture", [&] { base->SetTexture("_MainTex", texture); },
         [&](const Material& m) { return m.mainTexture() == texture; }},
        {"scale", [&] { base->SetTextureScale("_MainTex", {2, 2}); },
         [](const Material& m) { return m.GetTextureScale("_MainTex") == glm::vec2(2, 2); }},
        {"offset", [&] { base->SetTextureOffset("_MainTex", {1, 0}); },
         [](const Material& m) { return m.GetTextureOffset("_MainTex") == glm::vec2(1, 0); }},
        {"keyword on", [&] { base->EnableKeyword("GRAY_ON"); },
         [](const Material& m) { return m.IsKeywordEnabled("GRAY_ON"); }},
        {"keyword off", [&] { base->DisableKeyword("GRAY_ON"); },
         [](const Material& m) { return !m.IsKeywordEnabled("GRAY_ON"); }},
        {"keywords", [&] { base->SetShaderKeywords({"A", "B"}); },
         [](const Material& m) { return m.shaderKeywords() == std::vector<std::string>{"A", "B"}; }},
        {"queue", [&] { base->SetRenderQueue(3000); }, [](const Material& m) { return m.renderQueue() == 3000; }},
        {"shader", [&] { base->SetShader(Shader::Find("Custom/Fade")); },
         [](const Material& m) { return m.shader()->GetName() == "Custom/Fade"; }},
        {"copied", [&] { base->CopyPropertiesFromMaterial(*other); },
         [](const Material& m) { return m.GetFloat("_Other") == 7; }},
        {"the copy's own", [&] { made->SetFloat("_Other", 1); },
         [](const Material& m) { return m.GetFloat("_Other") == 7; }},
        {"the copy's stencil", [&] { made->SetInt("_Stencil", 9); },
         [](const Material& m) { return m.GetInt("_Stencil") == 1; }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(stencil.For(base, settings), made) << c.what;  // the same copy, made once
        EXPECT_TRUE(c.shows(*made)) << c.what;
        EXPECT_EQ(made->GetInt("_StencilOp"), StencilMaterial::Replace) << c.what;
    }
    auto keep = settings;
    keep.op = StencilMaterial::Keep;
    stencil.For(base, keep);
    EXPECT_EQ(made->GetInt("_StencilOp"), StencilMaterial::Keep);
    EXPECT_EQ(made->GetInt("_UseUIAlphaClip"), 0);
    EXPECT_NE(stencil.For(other, keep), made);  // another source, another copy
}

}  // namespace
}  // namespace gs::test
