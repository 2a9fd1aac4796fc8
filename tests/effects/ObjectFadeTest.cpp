// The object fades: the amount held, then falling, frame by frame on a
// clock of exact steps (0.125 s).
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/FadeColorBehaviour.h"
#include "effects/Live2dFadeBehaviour.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/rig/CubismRenderController.h"
#include "engine/rig/RigComponents.h"
#include "ui/CustomMatImage.h"

namespace gs {
namespace {

class ObjectFadeTest : public test::EffectsTest {
protected:
    void SetUp() override {
        test::EffectsTest::SetUp();
        RegisterRigComponents();
        ComponentRegistry::Register<Image>();
        ComponentRegistry::Register<CustomMatImage>();
    }
    // "_FadeOver" after each of `n` frames.
    static std::vector<float> Run(const FadeColorBehaviour* fade, std::size_t n) {
        std::vector<float> out;
        for (std::size_t i = 0; i < n; ++i) {
            Ticks(1);
            out.push_back(fade->GetMaterial()->GetFloat("_FadeOver"));
        }
        return out;
    }
};

// SetFaded(1) with the initial settings: held for the half-second delay
// (the step that reaches it still holds), then down by 2 a second.
const std::vector<float> kHoldThenFall = {1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0, 0};

TEST_F(ObjectFadeTest, ARiggedCharacterFadesThroughItsFadeColourAlpha) {
    GameObject* go = Make(R"({"name": "Hero", "components": [
        {"type": "CubismRenderController", "fields": {"FadeColor": [0.2, 0.4, 0.6, 0]}},
        {"type": "Live2dFadeBehaviour"}]})");
    auto* fade = go->GetComponent<Live2dFadeBehaviour>();
    auto* crc = go->GetComponent<CubismRenderController>();
    Ticks(1);  // the controller is found before the first frame
    fade->SetFaded(1.0f);
    EXPECT_EQ(crc->FadeColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    std::vector<float> seen;
    for (std::size_t i = 0; i < kHoldThenFall.size(); ++i) {
        Ticks(1);
        seen.push_back(crc->FadeColor.a);
    }
    EXPECT_EQ(seen, kHoldThenFall);
    fade->SetColor({1, 0, 0, 0.9f});
    EXPECT_EQ(crc->FadeColor, glm::vec4(1, 0, 0, 0));  // the amount stays the alpha

    for (auto [given, kept] : {std::pair{1.7f, 1.0f}, {-3.0f, 0.0f}, {0.4f, 0.4f}, {NAN, 0.0f}}) {
        fade->SetFaded(given);
        EXPECT_FLOAT_EQ(fade->_faded, kept) << given;
        EXPECT_FLOAT_EQ(crc->FadeColor.a, kept);
    }
    // A negative rate raises the amount, and no higher than 1.
    fade->_fadeRatio = -2.0f;
    fade->_fadeDelay = 0.0f;
    fade->SetFaded(0.5f);
    Ticks(5);
    EXPECT_FLOAT_EQ(crc->FadeColor.a, 1.0f);
}

TEST_F(ObjectFadeTest, WithoutAControllerOnlyTheFieldsChange) {
    GameObject* go = Make(R"({"name": "Prop", "components": [{"type": "Live2dFadeBehaviour",
        "fields": {"_fadeDelay": 0, "_fadeRatio": 4}}]})");
    auto* fade = go->GetComponent<Live2dFadeBehaviour>();
    fade->SetFaded(0.5f);  // before the first frame, too
    fade->SetColor({0, 1, 0, 1});
    Ticks(3);
    EXPECT_FLOAT_EQ(fade->_faded, 0.5f);  // no controller: no step
    EXPECT_EQ(fade->_color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(fade->crc(), nullptr);
}

TEST_F(ObjectFadeTest, ASpriteFadesThroughItsMaterialWithItsOffsets) {
    GameObject* go = Make(R"({"name": "Card", "components": [
        {"type": "SpriteRenderer", "fields": {"material": {"shader": "Custom/Fade"}}},
        {"type": "FadeColorBehaviour", "fields": {"_hueOffset": 0.25, "_valueOffset": -0.5, "_color": [1, 0, 0, 1]}}]})");
    auto* fade = go->GetComponent<FadeColorBehaviour>();
    Material* m = fade->GetMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, go->GetComponent<SpriteRenderer>()->material().get());
    EXPECT_FLOAT_EQ(m->GetFloat("_HueOffset"), 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_ValueOffset"), -0.5f);
    EXPECT_EQ(m->GetColor("_FadeColor"), glm::vec4(1, 0, 0, 1));
    fade->SetFaded(1.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_FadeOver"), 1.0f);  // at once
    EXPECT_EQ(Run(fade, kHoldThenFall.size()), kHoldThenFall);
    for (auto [given, kept] : {std::pair{1.7f, 1.0f}, {-3.0f, 0.0f}}) {
        fade->SetFaded(given);
        EXPECT_FLOAT_EQ(m->GetFloat("_FadeOver"), kept) << given;
    }
    fade->SetColor({0, 0, 1, 1});
    EXPECT_EQ(m->GetColor("_FadeColor"), glm::vec4(0, 0, 1, 1));

    fade->SetFaded(0.5f);
    fade->SetFadeProg(false);  // held for as long as it is off
    EXPECT_EQ(Run(fade, 8), std::vector<float>(8, 0.5f));
    fade->SetFadeProg(true);
    fade->SkipFade();
    EXPECT_FLOAT_EQ(m->GetFloat("_FadeOver"), 0.0f);
    fade->SetFaded(1.0f);
    EXPECT_EQ(Run(fade, 10), std::vector<float>(10, 1.0f));  // for good
}

TEST_F(ObjectFadeTest, AnImageGetsAMaterialOfItsOwnAndNoOffsets) {
    GameObject* go = Make(R"({"name": "Portrait", "rect": true, "components": [{"type": "Image"},
        {"type": "FadeColorBehaviour", "fields": {"_hueOffset": 0.25, "_saturationOffset": 0.5}}]})");
    auto* fade = go->GetComponent<FadeColorBehaviour>();
    auto* image = go->GetComponent<Image>();
    Material* m = fade->GetMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, image->material().get());
    EXPECT_NE(image->material(), Graphic::defaultMaterial());  // the shared default is left alone
    EXPECT_EQ(m->GetColor("_FadeColor"), glm::vec4(1.0f));
    EXPECT_FALSE(m->HasProperty("_HueOffset"));
    EXPECT_FALSE(m->HasProperty("_SaturationOffset"));
    fade->SetFaded(1.0f);
    EXPECT_EQ(Run(fade, kHoldThenFall.size()), kHoldThenFall);

    // A custom-material image: the private copy it draws with, made from the
    // image's new material, so it has the fade colour.
    GameObject* custom = Make(R"({"name": "Grey", "rect": true, "components": [{"type": "CustomMatImage"},
        {"type": "FadeColorBehaviour", "fields": {"_color": [0, 1, 0, 1]}}]})");
    auto* cmi = custom->GetComponent<CustomMatImage>();
    auto* tint = custom->GetComponent<FadeColorBehaviour>();
    EXPECT_EQ(tint->GetMaterial(), cmi->GetCustomMaterial().get());
    EXPECT_NE(tint->GetMaterial(), cmi->material().get());
    EXPECT_EQ(tint->GetMaterial()->GetColor("_FadeColor"), glm::vec4(0, 1, 0, 1));
    tint->SetFaded(0.5f);
    EXPECT_FLOAT_EQ(cmi->materialForRendering()->GetFloat("_FadeOver"), 0.5f);

    GameObject* bare = Make(R"({"name": "Empty", "components": [{"type": "FadeColorBehaviour"}]})");
    auto* inert = bare->GetComponent<FadeColorBehaviour>();
    EXPECT_EQ(inert->GetMaterial(), nullptr);
    inert->SetFaded(1.0f);
    inert->SkipFade();
    inert->SetColor({1, 0, 0, 1});
    Ticks(2);
}

}  // namespace
}  // namespace gs
