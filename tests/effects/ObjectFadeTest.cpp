// The object fades: the amount held, then falling, frame by frame on a
// clock of exact steps (0.125 s).
#include <gtest/gtest.h>

#include "effects/EffectsFixture.h"
#include "effects/Live2dFadeBehaviour.h"
#include "engine/rig/CubismRenderController.h"
#include "engine/rig/RigComponents.h"

namespace gs {
namespace {

class ObjectFadeTest : public test::EffectsTest {
protected:
    void SetUp() override {
        test::EffectsTest::SetUp();
        RegisterRigComponents();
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

}  // namespace
}  // namespace gs
