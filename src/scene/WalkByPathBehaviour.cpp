/*
 * Moves a sprite character along its waypoints with a state machine that Update steps once per
 * call, while scripts cut in through the pose methods. One timer serves all the timed states, so
 * whatever enters such a state also sets it to zero. m_CurrentIndex is the waypoint being walked
 * to, which makes the current leg's animation that of the entry before it. The bubble and the icon
 * arrive through callbacks that may run later, so they are reached through handles that are asked
 * again at each use.
 */
#include "scene/WalkByPathBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "resources/ResourceManager.h"

namespace gs {

void WalkByPathBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    // A missing or null field leaves m_Paths as it was. An empty array is different: the path is
    // then present but has no waypoints, so the first Move goes straight to the fade-out.
    if (auto p = f.find("m_Paths"); p != f.end() && !p->is_null()) {
        if (!p->is_array()) throw SceneDocumentError("field 'm_Paths' must be an array of waypoints");
        // The list is built aside, so a bad waypoint throws before m_Paths is touched.
        std::vector<PathInfo> paths;
        for (const auto& w : *p) {
            if (!w.is_object()) throw SceneDocumentError("field 'm_Paths': a waypoint is {\"m_AnimName\", \"m_Position\"}");
            PathInfo info;
            ReadField(w, "m_AnimName", info.m_AnimName);
            ReadField(w, "m_Position", info.m_Position);
            paths.push_back(std::move(info));
        }
        m_Paths = std::move(paths);
    }
    if (auto s = f.find("m_Slot"); s != f.end()) m_Slot = refs.Resolve(*s);
    ReadField(f, "m_HideTime", m_HideTime);
    ReadField(f, "m_FadeTime", m_FadeTime);
    ReadField(f, "m_Speed", m_Speed);
    ReadField(f, "m_SendItemTime", m_SendItemTime);
}

void WalkByPathBehaviour::Start() {
    m_Animator = gameObject()->GetComponentInChildren<Animator>();
    // Cleared first, so that a repeated Start does not list the sprites twice.
    m_Renders.clear();
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>()) m_Renders.emplace_back(r);
    // Both poses are written here, so a script's own pose settings last only if they are made
    // after Start.
    m_IdleAction = ActionInfo{"Idle", 3.0f};
    m_InterAction = ActionInfo{"Interaction", 3.0f};
    m_CurrentState = State::Walk;
    Reset();
}

// Leaves the state to the caller: Start sets Walk and the end of Hide sets FadeIn. With a single
// waypoint the index becomes 1, equal to the count, so the next Move ends the round without a
// step.
void WalkByPathBehaviour::Reset() {
    m_CurrentIndex = 0;
    m_Timer = 0.0f;
    if (m_Paths && !m_Paths->empty()) {
        transform()->localPosition = (*m_Paths)[0].m_Position;
        PlayAnimation((*m_Paths)[0].m_AnimName);
        m_CurrentIndex = 1;
    }
}

void WalkByPathBehaviour::PlayAnimation(const std::string& animName) {
    Animator* animator = m_Animator.Get();
    if (!animator || animName.empty()) return;
    auto clips = animator->GetCurrentAnimatorClipInfo(0);
    // A layer playing no clip plays nothing of that name either.
    if (!clips.empty() && clips[0].clip && clips[0].clip->GetName() == animName) return;
    animator->Play(animName);
}

void WalkByPathBehaviour::WalkOn() {
    m_CurrentState = State::Walk;
    // With an index of 2 the walker is between waypoints 1 and 2 and takes the animation of
    // waypoint 1. An index equal to the size is allowed, because the entry before it still exists.
    if (m_Paths && m_CurrentIndex > 0 && m_CurrentIndex <= static_cast<int>(m_Paths->size()))
        PlayAnimation((*m_Paths)[static_cast<std::size_t>(m_CurrentIndex - 1)].m_AnimName);
}

void WalkByPathBehaviour::BeginAction(bool isDo, const ActionInfo& action, State state) {
    // False returns to Walk from whichever state is current, not just from the pose the call is
    // named after.
    if (!isDo) return WalkOn();
    PlayAnimation(action.m_AnimName);
    m_Timer = 0.0f;
    m_CurrentState = state;
}

void WalkByPathBehaviour::DoIdleAction(bool isDo) { BeginAction(isDo, m_IdleAction, State::Stand); }

void WalkByPathBehaviour::DoInterAction(bool isDo) { BeginAction(isDo, m_InterAction, State::InterAct); }

// A plot talk shows the idle animation but waits for no timer.
void WalkByPathBehaviour::DoPlotTalkAction(bool isDo) { BeginAction(isDo, m_IdleAction, State::PlotTalk); }

void WalkByPathBehaviour::SetAlpha(float alpha) {
    for (const auto& r : m_Renders)
        if (SpriteRenderer* s = r.Get()) s->color = {1.0f, 1.0f, 1.0f, alpha};
}

// Needs m_Paths to be set, which Update checks before it steps any state.
void WalkByPathBehaviour::Move(float dt) {
    int count = static_cast<int>(m_Paths->size());
    if (m_CurrentIndex >= 0 && m_CurrentIndex < count) {
        const PathInfo& target = (*m_Paths)[static_cast<std::size_t>(m_CurrentIndex)];
        glm::vec3 to = target.m_Position - transform()->localPosition;
        // Dividing by this length leaves a pure direction, so the pace does not depend on the
        // distance: with m_Speed 5 and dt 0.02 the step is 0.1.
        float length = glm::length(to);
        // Standing on the waypoint already: no direction, and nothing to walk.
        if (length > 0.0f) transform()->localPosition += to / length * dt * m_Speed;
        if (glm::length(target.m_Position - transform()->localPosition) <= kArriveDistance) {
            // Snapping keeps the remaining gap, up to kArriveDistance, from carrying over into the
            // next leg.
            transform()->localPosition = target.m_Position;
            ++m_CurrentIndex;
            PlayAnimation(target.m_AnimName);
        }
    }
    // Tested after the step, so that reaching the last waypoint starts the fade in the same call.
    // It also catches a path that had no waypoint left to walk to.
    if (m_CurrentIndex >= count) {
        m_Timer = 0.0f;
        m_CurrentState = State::FadeOut;
        if (GameObject* slot = m_Slot.Get()) slot->SetActive(false);
    }
}

void WalkByPathBehaviour::Update() {
    if (!m_Paths) return;
    float dt = Time::deltaTime();
    switch (m_CurrentState) {
        case State::Stand:
            m_Timer += dt;
            if (m_Timer < m_IdleAction.m_ActionTime) break;
            SetShowTalkInfo(false, "");
            if (talkCallBack) {
                // State and timer are set ahead of the callback, so that a pose the callback
                // starts is not overwritten afterwards.
                m_CurrentState = State::SendItem;
                m_Timer = 0.0f;
                // Taken before the call, so that a bubble the callback asks
                // for keeps its own callback.
                CreateBubbletCallBack callback = std::move(talkCallBack);
                // A moved-from std::function has no specified content, so it is emptied
                // explicitly; otherwise the next idle pose could not tell that no callback is
                // waiting.
                talkCallBack = nullptr;
                callback();
            } else {
                WalkOn();
            }
            break;
        case State::InterAct:
            m_Timer += dt;
            if (m_Timer >= m_InterAction.m_ActionTime) WalkOn();
            break;
        case State::SendItem:
            m_Timer += dt;
            if (m_Timer >= m_SendItemTime) WalkOn();
            break;
        case State::PlotTalk: break;
        case State::Walk: Move(dt); break;
        case State::FadeOut:
            m_Timer += dt;
            // An m_FadeTime of 0 is also reached at once, which keeps the division below from
            // running with it.
            if (m_Renders.empty() || m_Timer >= m_FadeTime) {
                SetAlpha(0.0f);
                m_Timer = 0.0f;
                m_CurrentState = State::Hide;
            } else {
                // With m_FadeTime 2 and the timer at 0.5 the alpha is 0.75; the fade-in gives 0.25
                // at the same moment.
                SetAlpha(1.0f - m_Timer / m_FadeTime);
            }
            break;
        case State::Hide:
            m_Timer += dt;
            if (m_Timer < m_HideTime) break;
            // Done while the sprites are still faded out, so the jump back to the start does not
            // show. It also zeroes the timer that FadeIn counts with.
            Reset();
            m_CurrentState = State::FadeIn;
            if (GameObject* slot = m_Slot.Get()) slot->SetActive(true);
            break;
        case State::FadeIn:
            m_Timer += dt;
            if (m_Renders.empty() || m_Timer >= m_FadeTime) {
                SetAlpha(1.0f);
                m_Timer = 0.0f;
                m_CurrentState = State::Walk;
            } else {
                SetAlpha(m_Timer / m_FadeTime);
            }
            break;
    }
}

void WalkByPathBehaviour::SetShowTalkInfo(bool isShow, const std::string& text) {
    GameObject* panel = talkPanel.Get();
    if (!panel) return;
    panel->SetActive(isShow);
    if (!isShow) return;
    if (Transform* child = panel->transform()->Find("TalkingText"))
        if (Text* t = child->gameObject()->GetComponent<Text>()) t->text = text;
}

void WalkByPathBehaviour::CreateBelowSlot(const char* path, const char* name,
                                          std::function<void(WalkByPathBehaviour&, GameObject*)> arrived) {
    // The request may finish after the walker is gone, so the callback holds a handle instead of
    // the bare this pointer.
    Handle<WalkByPathBehaviour> self(this);
    ResourceManager::GetInstance().CreateGameObject(path, std::string(name), [self, arrived](GameObject* instance) {
        if (!instance) return;
        WalkByPathBehaviour* walker = self.Get();
        GameObject* slot = walker ? walker->m_Slot.Get() : nullptr;
        // A slot can only come from a living walker, so this one test covers both pointers used
        // below.
        if (!slot) {
            ResourceManager::GetInstance().DestroyGameObject(instance);
            return;
        }
        instance->transform()->SetParent(slot->transform(), false);
        arrived(*walker, instance);
    });
}

void WalkByPathBehaviour::CreateTalkBubble(bool isShow, const std::string& text, CreateBubbletCallBack func) {
    if (talkPanel.Get()) {
        SetShowTalkInfo(isShow, text);
    } else {
        CreateBelowSlot(kTalkPanelPath, kTalkPanelName, [isShow, text](WalkByPathBehaviour& w, GameObject* panel) {
            // Two asks before the first bubble came make one bubble, showing
            // what the later ask said.
            if (w.talkPanel.Get()) {
                ResourceManager::GetInstance().DestroyGameObject(panel);
            } else {
                w.talkPanel = panel;
            }
            w.SetShowTalkInfo(isShow, text);
        });
    }
    // Stored whether or not the bubble exists yet, since the callback belongs to the end of the
    // idle pose and not to the bubble's arrival. An empty func drops the earlier callback.
    talkCallBack = std::move(func);
}

void WalkByPathBehaviour::ShowTopIcon(bool isShow) {
    if (GameObject* icon = topIcon.Get()) {
        icon->SetActive(isShow);
        return;
    }
    CreateBelowSlot(kRewardPanelPath, kRewardPanelName, [isShow](WalkByPathBehaviour& w, GameObject* icon) {
        // If two requests were under way, the later instance is destroyed and the icon already
        // kept takes this request's isShow.
        if (w.topIcon.Get()) {
            ResourceManager::GetInstance().DestroyGameObject(icon);
            icon = w.topIcon.Get();
        } else {
            w.topIcon = icon;
        }
        icon->SetActive(isShow);
    });
}

// Covers only what has arrived; an instance still on request is destroyed in CreateBelowSlot when
// it finds the walker gone.
void WalkByPathBehaviour::OnDestroy() {
    if (GameObject* panel = talkPanel.Get()) ResourceManager::GetInstance().DestroyGameObject(panel);
    if (GameObject* icon = topIcon.Get()) ResourceManager::GetInstance().DestroyGameObject(icon);
    talkPanel.Reset();
    topIcon.Reset();
}

}  // namespace gs
