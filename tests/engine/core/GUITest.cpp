// The immediate-mode pass records each frame's labels in place of drawing.
#include <gtest/gtest.h>

#include "engine/core/GUI.h"
#include "engine/EngineTestUtil.h"

namespace gs::test {
namespace {

class Labeller : public Component {
public:
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 20;
        // The frame count in the text shows which pass recorded the label, so one left over from
        // the first tick would read "a1", not "a2".
        GUI::Label({1, 2, 3, 4}, GetName() + std::to_string(World::Main().FrameCount()), style);
    }
};

class GUITest : public EngineTest {};

TEST_F(GUITest, LabelsAreThoseOfTheLastPass) {
    auto* a = W().CreateGameObject("a")->AddComponent<Labeller>();
    a->SetName("a");
    auto* b = W().CreateGameObject("b")->AddComponent<Labeller>();
    b->SetName("b");
    // Two passes of two labels each: a list that was not emptied between them would hold four.
    W().Tick();
    W().Tick();
    ASSERT_EQ(GUI::Labels().size(), 2u);
    EXPECT_EQ(GUI::Labels()[0].text, "a2");
    EXPECT_EQ(GUI::Labels()[1].text, "b2");
    EXPECT_EQ(GUI::Labels()[0].rect, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(GUI::Labels()[0].style.fontSize, 20);

    // One component is disabled, the other sits on an inactive object; with no label call made,
    // the tick must still clear the previous two.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    W().Tick();
    EXPECT_TRUE(GUI::Labels().empty());
}

}  // namespace
}  // namespace gs::test
