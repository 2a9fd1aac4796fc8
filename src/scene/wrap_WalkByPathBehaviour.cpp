// WalkByPathBehaviour as scripts see it: the poses, the talk bubble and the
// reward icon; its settings (r/w) and state (r); State, PathInfo and
// ActionInfo.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "scene/WalkByPathBehaviour.h"
#include "scene/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

// Binds the walker along with the two structs and the enum that its members use, so that scripts
// can read and build those values themselves.
void RegisterWalkByPathBehaviour(lua_State* L) {
    using lua::ClassBuilder;
    using W = WalkByPathBehaviour;

    // A waypoint made by a script starts with an empty name, which PlayAnimation ignores, and at
    // position zero.
    ClassBuilder<PathInfo>(L, "PathInfo")
        .Constructor<void()>()
        .Field("m_AnimName", &PathInfo::m_AnimName)
        .Field("m_Position", &PathInfo::m_Position);
    ClassBuilder<ActionInfo>(L, "ActionInfo")
        .Constructor<void()>()
        .Field("m_AnimName", &ActionInfo::m_AnimName)
        .Field("m_ActionTime", &ActionInfo::m_ActionTime);

    // State, index and timer are read-only, so scripts change state through the Do methods, which
    // set the state together with the timer and animation it needs. The animator, the bubble and
    // the icon have getters alone. Reset, PlayAnimation and SetShowTalkInfo are public in C++ but
    // not bound.
    ClassBuilder<W>(L, W::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("DoIdleAction", &W::DoIdleAction)
        .Method("DoInterAction", &W::DoInterAction)
        .Method("DoPlotTalkAction", &W::DoPlotTalkAction)
        .Method("CreateTalkBubble",
                [](W& w, bool isShow, const std::string& text, std::optional<W::CreateBubbletCallBack> func) {
                    // A script may leave func out; the empty callback used in its place clears any
                    // earlier one, so the next idle pose ends in walking on.
                    w.CreateTalkBubble(isShow, text, func.value_or(nullptr));
                })
        .Method("ShowTopIcon", &W::ShowTopIcon)
        .ReadOnlyField("m_CurrentState", &W::m_CurrentState)
        .Property("m_Animator", [](const W& w) { return w.m_Animator.Get(); })
        .ReadOnlyField("m_CurrentIndex", &W::m_CurrentIndex)
        .ReadOnlyField("m_Timer", &W::m_Timer)
        .Field("m_HideTime", &W::m_HideTime)
        .Field("m_FadeTime", &W::m_FadeTime)
        .Field("m_Speed", &W::m_Speed)
        .Field("m_SendItemTime", &W::m_SendItemTime)
        .Field("m_Paths", &W::m_Paths)
        .Property("m_Slot", [](const W& w) { return w.m_Slot.Get(); }, [](W& w, GameObject* slot) { w.m_Slot = slot; })
        .Field("m_IdleAction", &W::m_IdleAction)
        .Field("m_InterAction", &W::m_InterAction)
        .Property("talkPanel", [](const W& w) { return w.talkPanel.Get(); })
        .Property("topIcon", [](const W& w) { return w.topIcon.Get(); });
    // The numbers come from the C++ enum, so only the names must be kept in step; a new state
    // needs an entry here.
    lua::EnumBuilder<W::State>(L, "WalkByPathBehaviour.State")
        .Value("Stand", W::State::Stand)
        .Value("InterAct", W::State::InterAct)
        .Value("SendItem", W::State::SendItem)
        .Value("PlotTalk", W::State::PlotTalk)
        .Value("FadeOut", W::State::FadeOut)
        .Value("Walk", W::State::Walk)
        .Value("FadeIn", W::State::FadeIn)
        .Value("Hide", W::State::Hide);
}

}  // namespace gs
