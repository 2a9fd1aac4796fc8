#include "effects/UIButtonEffectBehaviour.h"

#include "effects/TweenScaleBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

namespace gs {

void UIButtonEffectBehaviour::Awake() {
    TweenScaleBehaviour* tween = gameObject()->GetComponent<TweenScaleBehaviour>();
    mTweenScale = tween ? tween->weak_from_this() : std::weak_ptr<Object>();
    // The handlers hold this component weakly: the trigger may outlive it.
    std::weak_ptr<Object> self = weak_from_this();
    auto call = [self](void (UIButtonEffectBehaviour::*step)()) {
        return [self, step](PointerEventData&) {
            auto alive = self.lock();
            if (alive && !alive->IsDestroyed()) (static_cast<UIButtonEffectBehaviour*>(alive.get())->*step)();
        };
    };
    AddEvent(EventTriggerType::PointerDown, call(&UIButtonEffectBehaviour::ButtonPressEvent));
    AddEvent(EventTriggerType::PointerUp, call(&UIButtonEffectBehaviour::ButtonUpEvent));
}

TweenScaleBehaviour* UIButtonEffectBehaviour::m_TweenScale() const {
    auto p = mTweenScale.lock();
    return p && !p->IsDestroyed() ? static_cast<TweenScaleBehaviour*>(p.get()) : nullptr;
}

void UIButtonEffectBehaviour::AddEvent(EventTriggerType eventType, std::function<void(PointerEventData&)> callback) {
    EventTrigger* trigger = EventTrigger::Get(gameObject());
    if (!trigger) return;
    trigger->AddEntry(eventType, std::move(callback));
}

void UIButtonEffectBehaviour::ButtonPressEvent() {
    if (TweenScaleBehaviour* t = m_TweenScale()) t->PlayTween(t->m_FromScale, t->m_ToScale);
}

void UIButtonEffectBehaviour::ButtonUpEvent() {
    if (TweenScaleBehaviour* t = m_TweenScale()) t->PlayTween(t->m_ToScale, t->m_FromScale);
}

}  // namespace gs
