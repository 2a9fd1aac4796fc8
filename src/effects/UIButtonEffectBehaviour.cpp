/*
 * Turns pointer presses into scale tweens. Awake finds the tween and hooks two handlers onto the
 * object's event trigger. Each handler later replays the tween, with the two scales swapped on
 * release.
 */
#include "effects/UIButtonEffectBehaviour.h"

#include "effects/TweenScaleBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

namespace gs {

void UIButtonEffectBehaviour::Awake() {
    mTweenScale = gameObject()->GetComponent<TweenScaleBehaviour>();
    // The handlers hold this component by a handle: the trigger may outlive it.
    Handle<UIButtonEffectBehaviour> self = this;
    // The outer lambda picks the step, the inner one is the handler itself. It resolves the handle
    // at each event, so an event that comes after the component is gone does nothing.
    auto call = [self](void (UIButtonEffectBehaviour::*step)()) {
        return [self, step](PointerEventData&) {
            if (UIButtonEffectBehaviour* alive = self.Get()) (alive->*step)();
        };
    };
    AddEvent(EventTriggerType::PointerDown, call(&UIButtonEffectBehaviour::ButtonPressEvent));
    AddEvent(EventTriggerType::PointerUp, call(&UIButtonEffectBehaviour::ButtonUpEvent));
}

TweenScaleBehaviour* UIButtonEffectBehaviour::m_TweenScale() const { return mTweenScale.Get(); }

void UIButtonEffectBehaviour::AddEvent(EventTriggerType eventType, std::function<void(PointerEventData&)> callback) {
    EventTrigger* trigger = EventTrigger::Get(gameObject());
    if (!trigger) return;
    trigger->AddEntry(eventType, std::move(callback));
}

void UIButtonEffectBehaviour::ButtonPressEvent() {
    // Both scales are read at the press, so changes made after Awake count.
    if (TweenScaleBehaviour* t = m_TweenScale()) t->PlayTween(t->m_FromScale, t->m_ToScale);
}

void UIButtonEffectBehaviour::ButtonUpEvent() {
    if (TweenScaleBehaviour* t = m_TweenScale()) t->PlayTween(t->m_ToScale, t->m_FromScale);
}

}  // namespace gs
