// The path walker at 0.25 s a frame: the walk along its waypoints with the
// animations, the fade out, the hiding and the fade in; the poses with and
// without a talk callback; the talk bubble and reward icon made from
// templates, and those arriving after their walker is gone; and its script
// surface.
#include "SceneFixture.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetPack.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "scene/WalkByPathBehaviour.h"

namespace gs::test {
namespace {

using State = WalkByPathBehaviour::State;

// A walker "Walker" with a "Body" (animator and sprite), a second sprite
// and a "Slot"; states named after their one-second clips. Speed 4: one unit
// a frame.
constexpr const char* kWalker = R"({"objects": [{"name": "Walker",
  "components": [{"type": "WalkByPathBehaviour", "fields": {"m_Speed": 4, "m_Slot": {"ref": "Walker/Slot"},
    "m_Paths": [{"m_AnimName": "WalkA", "m_Position": [0, 0, 0]}, {"m_AnimName": "WalkB", "m_Position": [2, 0, 0]},
                {"m_AnimName": "WalkC", "m_Position": [4, 0, 0]}]}}],
  "children": [
    {"name": "Body", "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "fields": {"controller": {"states": [
       {"name": "Stand", "clip": {"name": "Stand", "length": 1, "wrapMode": 1}},
       {"name": "WalkA", "clip": {"name": "WalkA", "length": 1, "wrapMode": 1}},
       {"name": "WalkB", "clip": {"name": "WalkB", "length": 1, "wrapMode": 1}},
       {"name": "WalkC", "clip": {"name": "WalkC", "length": 1, "wrapMode": 1}},
       {"name": "Idle", "clip": {"name": "Idle", "length": 1, "wrapMode": 1}},
       {"name": "Interaction", "clip": {"name": "Interaction", "length": 1, "wrapMode": 1}}]}}}]},
    {"name": "Shadow", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Slot"}]}]})";

class WalkByPathTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        World::ResetForTests(0.25);
        World::Main().CreateGameObject("GameManager")->AddComponent<ResourceBehaviour>();
        AssetPack::WriteFile(Inner(WalkByPathBehaviour::kTalkPanelPath),
                             {{PackKind::Template, WalkByPathBehaviour::kTalkPanelName, R"({"name": "Bubble", "rect": true,
                               "transform": {"localPosition": [0, 1.5, 0]},
                               "children": [{"name": "TalkingText", "rect": true, "components": [{"type": "TextMeshProUGUI"}]}]})"}});
        AssetPack::WriteFile(Inner(WalkByPathBehaviour::kRewardPanelPath),
                             {{PackKind::Template, WalkByPathBehaviour::kRewardPanelName, R"({"name": "Reward"})"}});
    }
    std::string Inner(const std::string& rel) const { return (tmp.path() / "assets/resources" / rel).string(); }
    WalkByPathBehaviour* Make(const char* doc = kWalker) {
        Scene(doc);
        return World::Main().Find("Walker")->GetComponent<WalkByPathBehaviour>();
    }
    static std::string Anim() {
        auto* a = World::Main().Find("Body")->GetComponent<Animator>();
        return a->GetCurrentAnimatorStateInfo(0).name;
    }
    static float X(WalkByPathBehaviour* w) { return w->transform()->localPosition.x; }
    static float Alpha() { return World::Main().Find("Shadow")->GetComponent<SpriteRenderer>()->color.a; }
    static GameObject* Slot() { return World::Main().Find("Walker")->transform()->Find("Slot")->gameObject(); }
};

TEST_F(WalkByPathTest, WalksFadesOutHidesAndComesBackAtTheStart) {
    auto* w = Make();
    Ticks(1);  // set-up at A with A's animation, then the first step
    EXPECT_EQ(w->m_CurrentIndex, 1);
    EXPECT_EQ(X(w), 1.0f);
    EXPECT_EQ(Anim(), "WalkA");
    Ticks(1);  // B reached: snapped, B's animation
    EXPECT_EQ(X(w), 2.0f);
    EXPECT_EQ(w->m_CurrentIndex, 2);
    EXPECT_EQ(Anim(), "WalkB");
    Ticks(2);  // C: the fade-out begins, the slot goes
    EXPECT_EQ(w->m_CurrentState, State::FadeOut);
    EXPECT_FALSE(Slot()->activeSelf());
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        Ticks(1);
        alphas.push_back(Alpha());
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(World::Main().Find("Body")->GetComponent<SpriteRenderer>()->color, glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(w->m_CurrentState, State::Hide);
    Ticks(19);
    EXPECT_EQ(w->m_CurrentState, State::Hide);
    EXPECT_EQ(X(w), 4.0f);
    Ticks(1);  // 5 s hidden: back at A, fading in, the slot shown
    EXPECT_EQ(w->m_CurrentState, State::FadeIn);
    EXPECT_EQ(X(w), 0.0f);
    EXPECT_EQ(Anim(), "WalkA");
    EXPECT_TRUE(Slot()->activeSelf());
    Ticks(3);
    EXPECT_EQ(Alpha(), 0.75f);
    Ticks(1);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(w->m_CurrentState, State::Walk);
    Ticks(1);
    EXPECT_EQ(X(w), 1.0f);
}

TEST_F(WalkByPathTest, ASingleWaypointFadesOutAtOnceAndNoSpritesMeansNoWait) {
    auto* w = Make(R"({"objects": [{"name": "Walker", "components": [{"type": "WalkByPathBehaviour",
      "fields": {"m_Paths": [{"m_AnimName": "", "m_Position": [3, 0, 0]}]}}]}]})");
    Ticks(1);
    EXPECT_EQ(X(w), 3.0f);
    EXPECT_EQ(w->m_CurrentIndex, 1);
    EXPECT_EQ(w->m_CurrentState, State::FadeOut);
    Ticks(1);  // no sprites: straight to hiding
    EXPECT_EQ(w->m_CurrentState, State::Hide);

    // Without paths nothing happens at all.
    auto* idle = World::Main().CreateGameObject("Idle")->AddComponent<WalkByPathBehaviour>();
    Ticks(3);
    EXPECT_EQ(idle->m_CurrentState, State::Walk);
    EXPECT_EQ(idle->m_CurrentIndex, 0);
}

TEST_F(WalkByPathTest, AnIdlePoseWithATalkCallbackHandsOverThenWalksOn) {
    auto* w = Make();
    Ticks(1);
    int called = 0;
    w->CreateTalkBubble(true, "Hello there", [&] { ++called; });
    float x = X(w);
    w->DoIdleAction(true);
    EXPECT_EQ(Anim(), "Idle");
    Ticks(4);  // the bubble arrives meanwhile
    GameObject* bubble = w->talkPanel.Get();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->transform()->parent(), Slot()->transform());
    EXPECT_EQ(bubble->transform()->localPosition, glm::vec3(0, 1.5f, 0)) << "its own placement kept";
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->transform()->Find("TalkingText")->gameObject()->GetComponent<Text>()->text, "Hello there");
    Ticks(7);
    EXPECT_EQ(w->m_CurrentState, State::Stand);
    EXPECT_EQ(X(w), x);
    Ticks(1);  // 3 s: the bubble hides, the callback runs once
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(w->m_CurrentState, State::SendItem);
    EXPECT_FALSE(w->talkCallBack);
    Ticks(12);  // 3 s more: walking on with the leg's animation
    EXPECT_EQ(w->m_CurrentState, State::Walk);
    EXPECT_EQ(Anim(), "WalkA");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(X(w), x);
    Ticks(1);
    EXPECT_GT(X(w), x);

    // Without a callback the idle pose walks on at once.
    w->CreateTalkBubble(true, "again", nullptr);
    EXPECT_TRUE(bubble->activeSelf());
    w->DoIdleAction(true);
    Ticks(12);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(w->m_CurrentState, State::Walk);
}

TEST_F(WalkByPathTest, InteractionsAndStoryTalks) {
    auto* w = Make();
    Ticks(1);
    w->DoInterAction(true);
    EXPECT_EQ(Anim(), "Interaction");
    Ticks(12);
    EXPECT_EQ(w->m_CurrentState, State::Walk);
    EXPECT_EQ(Anim(), "WalkA");

    w->DoPlotTalkAction(true);
    EXPECT_EQ(Anim(), "Idle");
    float x = X(w);
    Ticks(100);
    EXPECT_EQ(w->m_CurrentState, State::PlotTalk);
    EXPECT_EQ(X(w), x);
    w->DoPlotTalkAction(false);
    EXPECT_EQ(w->m_CurrentState, State::Walk);
    EXPECT_EQ(Anim(), "WalkA");
}

TEST_F(WalkByPathTest, AnAnimationPlayingIsNotStartedAgain) {
    auto* w = Make();
    Ticks(1);
    auto* animator = World::Main().Find("Body")->GetComponent<Animator>();
    Ticks(1);  // B: WalkB from its start
    float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    w->PlayAnimation("WalkB");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    w->PlayAnimation("Idle");
    EXPECT_EQ(Anim(), "Idle");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    w->PlayAnimation("");
    EXPECT_EQ(Anim(), "Idle");
}

TEST_F(WalkByPathTest, AStepPastTheWaypointTurnsBack) {
    auto* w = Make();
    w->m_Speed = 10;  // 2.5 a frame: past B (at 2) by 0.5
    Ticks(1);
    EXPECT_EQ(X(w), 2.5f);
    EXPECT_EQ(w->m_CurrentIndex, 1);
    Ticks(1);
    EXPECT_EQ(X(w), 0.0f) << "back towards B";
    w->m_Speed = 8;  // 2 a frame: lands on B
    Ticks(1);
    EXPECT_EQ(X(w), 2.0f);
    EXPECT_EQ(w->m_CurrentIndex, 2);
}

TEST_F(WalkByPathTest, TemplatesThatArriveLateOrNeverAndTheIcon) {
    auto* w = Make();
    Ticks(1);
    w->ShowTopIcon(false);
    Ticks(4);
    GameObject* icon = w->topIcon.Get();
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->activeSelf());
    w->ShowTopIcon(true);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->transform()->parent(), Slot()->transform());

    // The walker goes: its bubble and icon go through the resource manager.
    w->CreateTalkBubble(true, "x", nullptr);
    Ticks(4);
    ASSERT_TRUE(w->talkPanel.Get());
    World::Main().DestroyImmediate(World::Main().Find("Walker"));
    Ticks(1);
    EXPECT_TRUE(ResourceManager::GetInstance().GameAssets().empty());

    // A bubble asked for by a walker that is gone when it arrives is destroyed.
    w = Make();
    Ticks(1);
    w->CreateTalkBubble(true, "late", nullptr);
    w->ShowTopIcon(true);
    World::Main().DestroyImmediate(World::Main().Find("Walker"));
    Ticks(5);
    EXPECT_FALSE(World::Main().Find("Bubble(Clone)"));
    EXPECT_FALSE(World::Main().Find("Reward(Clone)"));
    EXPECT_TRUE(ResourceManager::GetInstance().GameAssets().empty());

    // A walker whose slot is gone, and a template that is not there.
    w = Make();
    Ticks(1);
    World::Main().DestroyImmediate(Slot());
    w->CreateTalkBubble(true, "no slot", nullptr);
    Ticks(5);
    EXPECT_FALSE(w->talkPanel.Get());
    EXPECT_TRUE(ResourceManager::GetInstance().GameAssets().empty());
    std::filesystem::remove(Inner(WalkByPathBehaviour::kRewardPanelPath));
    w->ShowTopIcon(true);
    Ticks(5);
    EXPECT_FALSE(w->topIcon.Get());
}

TEST_F(WalkByPathTest, ItsScriptSurface) {
    Scene(kWalker);
    Ticks(1);
    ASSERT_TRUE(Run(R"(
local w = GameObject.Find("Walker"):GetComponent("WalkByPathBehaviour")
assert(w.m_CurrentState == WalkByPathBehaviour.State.Walk and WalkByPathBehaviour.State.Hide == 7, "State")
assert(w.m_Speed == 4 and w.m_HideTime == 5 and w.m_FadeTime == 1 and w.m_SendItemTime == 3, "settings")
assert(#w.m_Paths == 3 and w.m_Paths[2].m_AnimName == "WalkB" and w.m_Paths[3].m_Position == Vector3(4, 0, 0), "paths")
assert(w.m_IdleAction.m_AnimName == "Idle" and w.m_InterAction.m_ActionTime == 3, "poses")
assert(w.m_Slot.name == "Slot" and w.m_Animator ~= nil and w.talkPanel == nil, "references")
local p = PathInfo()
p.m_AnimName = "Back"
p.m_Position = Vector3(-1, 0, 0)
local paths = w.m_Paths
paths[#paths + 1] = p
w.m_Paths = paths
assert(#w.m_Paths == 4, "paths set")
talked = 0
w:CreateTalkBubble(true, "from a script", function() talked = talked + 1 end)
w:ShowTopIcon(true)
w:DoIdleAction(true)
assert(w.m_CurrentState == WalkByPathBehaviour.State.Stand, "idle")
)")) << FirstError();
    Ticks(12);
    EXPECT_EQ(Global<int>("talked"), 1);
    auto* w = World::Main().Find("Walker")->GetComponent<WalkByPathBehaviour>();
    ASSERT_TRUE(w->topIcon.Get());
    EXPECT_EQ(w->m_Paths->size(), 4u);
    ASSERT_TRUE(Run(R"(
local w = GameObject.Find("Walker"):GetComponent("WalkByPathBehaviour")
w:DoInterAction(true) w:DoInterAction(false) w:DoPlotTalkAction(true) w:DoPlotTalkAction(false) w:DoIdleAction(false)
w.m_Paths = nil
)")) << FirstError();
    EXPECT_FALSE(w->m_Paths);
    EXPECT_TRUE(errors.empty()) << FirstError();
}

}  // namespace
}  // namespace gs::test
