#pragma once
// A sprite character walking its waypoints for ever: from waypoint 0 along
// the path, fading out at the end, hidden a while, back at the start fading
// in. Scripts stop it for a timed idle pose, a timed interaction or an
// open-ended story talk (each ends by walking on where it stopped, with the
// current leg's animation), show a talk bubble over its head with a function
// to run when the next idle pose ends (the character then pauses for the
// hand-over time), and show a reward icon. The bubble and the icon are made
// from templates through the resource manager, attached below m_Slot, and
// kept for the walker's life.
//
// States and what ends them (a timer expires once it reaches its limit):
//   Stand    m_IdleAction's time: the bubble hides; with a talk callback,
//            SendItem (the callback runs once), else walking on
//   InterAct m_InterAction's time: walking on
//   SendItem m_SendItemTime: walking on
//   PlotTalk only a script's call
//   Walk     the last waypoint reached: FadeOut, the slot hidden
//   FadeOut  m_FadeTime: Hide        Hide  m_HideTime: back at the start,
//   FadeIn   m_FadeTime: Walk              FadeIn, the slot shown
// Without sprites the fades take no time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "scene/ActionInfo.h"
#include "scene/PathInfo.h"

namespace gs {

class Animator;
class SpriteRenderer;

class WalkByPathBehaviour : public Component {
public:
    enum class State { Stand = 0, InterAct = 1, SendItem = 2, PlotTalk = 3, FadeOut = 4, Walk = 5, FadeIn = 6, Hide = 7 };
    using CreateBubbletCallBack = std::function<void()>;

    static constexpr const char* kTalkPanelPath = "prefabs/ui/walkmantalkingpanel.prefab";
    static constexpr const char* kTalkPanelName = "WalkmanTalkingPanel.prefab";
    static constexpr const char* kRewardPanelPath = "prefabs/ui/walkmanrewardpanel.prefab";
    static constexpr const char* kRewardPanelName = "WalkmanRewardPanel.prefab";
    // How near a waypoint counts as reached.
    static constexpr float kArriveDistance = 0.02f;

    static constexpr std::string_view kTypeName = "WalkByPathBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: m_Paths ([{"m_AnimName", "m_Position": [x, y, z]}, ...]),
    // m_Slot (an object reference), m_HideTime, m_FadeTime, m_Speed,
    // m_SendItemTime.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Finds the animator and the sprites, sets the poses, starts walking.
    void Start() override;
    void Update() override;
    // The bubble and the icon go with the walker.
    void OnDestroy() override;

    // With true the pose starts (in any state); with false walking goes on.
    void DoIdleAction(bool isDo);
    void DoInterAction(bool isDo);
    void DoPlotTalkAction(bool isDo);
    // Shows or hides the bubble with `text` (making it first, later, when
    // there is none yet) and keeps `func` (possibly empty) for the end of
    // the next idle pose, in place of any earlier one.
    void CreateTalkBubble(bool isShow, const std::string& text, CreateBubbletCallBack func);
    // Shows or hides the reward icon (making it first when there is none).
    void ShowTopIcon(bool isShow);

    // Back at waypoint 0 with its animation, walking to waypoint 1.
    void Reset();
    // Starts the animator's state `animName` unless the clip playing on the
    // first layer has that name already; nothing without an animator or
    // with an empty name.
    void PlayAnimation(const std::string& animName);
    // Shows or hides the bubble; shown, its child "TalkingText" (a text-mesh
    // text) takes `text`. Nothing while there is no bubble.
    void SetShowTalkInfo(bool isShow, const std::string& text);

    State m_CurrentState = State::Stand;
    Handle<Animator> m_Animator;
    int m_CurrentIndex = 0;
    float m_Timer = 0.0f;
    std::vector<Handle<SpriteRenderer>> m_Renders;
    float m_HideTime = 5.0f;
    float m_FadeTime = 1.0f;
    float m_Speed = 5.0f;
    // Absent: the walker does nothing.
    std::optional<std::vector<PathInfo>> m_Paths;
    Handle<GameObject> m_Slot;
    ActionInfo m_InterAction{"Interaction", 3.0f};
    ActionInfo m_IdleAction{"Idle", 3.0f};
    Handle<GameObject> talkPanel;
    CreateBubbletCallBack talkCallBack;
    float m_SendItemTime = 3.0f;
    Handle<GameObject> topIcon;

private:
    void WalkOn();
    // Plays `action` and waits in `state`, or walks on when `isDo` is false.
    void BeginAction(bool isDo, const ActionInfo& action, State state);
    void Move(float dt);
    // One colour write per sprite: white at `alpha`.
    void SetAlpha(float alpha);
    // Asks for a template; `arrived` gets the instance once it is attached
    // below the slot (a walker or slot gone by then destroys it instead).
    void CreateBelowSlot(const char* path, const char* name, std::function<void(WalkByPathBehaviour&, GameObject*)> arrived);
};

}  // namespace gs
