/*
 * Holds an on/off state that clicks flip through SetIsOn, which tells the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/JsonFields.h"

namespace gs {

void Toggle::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    // Writes the state directly, so loading calls no listener.
    ReadField(f, "isOn", mIsOn);
    ReadField(f, "interactable", interactable);
}

void Toggle::SetIsOn(bool on) {
    if (on == mIsOn) return;
    // Set before Invoke, so a listener that sets the same value again returns early.
    mIsOn = on;
    auto keep = shared_from_this();  // a listener may destroy the toggle
    onValueChanged.Invoke(on);
}

bool Toggle::HandlesEvent(EventTriggerType kind) const { return IsSelectableKind(kind); }

void Toggle::OnUIEvent(EventTriggerType kind, PointerEventData&) {
    if (kind == EventTriggerType::PointerClick && IsActiveAndEnabled() && interactable) SetIsOn(!mIsOn);
}

}  // namespace gs
