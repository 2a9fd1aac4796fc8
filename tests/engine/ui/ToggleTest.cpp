// Toggles: clicks flip them, every change is heard once with the new state,
// and nothing is heard when nothing changes or the toggle cannot be used.
#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"

namespace gs::test {
namespace {

class ToggleTest : public EngineTest {};

TEST_F(ToggleTest, ClicksFlipItAndEveryChangeIsHeard) {
    auto* t = W().CreateGameObject("toggle", nullptr, true)->AddComponent<Toggle>();
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    PointerEventData click;
    EXPECT_TRUE(t->HandlesEvent(EventTriggerType::PointerClick));
    t->OnUIEvent(EventTriggerType::PointerClick, click);  // on -> off
    t->OnUIEvent(EventTriggerType::PointerClick, click);  // off -> on
    t->SetIsOn(true);                                     // no change
    t->SetIsOnWithoutNotify(false);
    t->SetIsOn(true);
    t->interactable = false;
    t->OnUIEvent(EventTriggerType::PointerClick, click);
    t->interactable = true;
    t->SetEnabled(false);
    t->OnUIEvent(EventTriggerType::PointerClick, click);
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(t->isOn());
}

}  // namespace
}  // namespace gs::test
