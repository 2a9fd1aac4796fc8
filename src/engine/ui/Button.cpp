/*
 * Routes UI events to a click event and two state flags. A pointer click goes through Press, which
 * checks the button's state before calling listeners, while down, up, select and deselect just set
 * the flags, interactable or not.
 */
#include "engine/ui/Button.h"

#include "engine/core/JsonFields.h"
#include "engine/ui/OperationCall.h"

namespace gs {

void Button::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "interactable", interactable);
    // Each call is captured by value because the list it comes from ends with the loop. Listeners
    // are added to those already there, so applying the field twice makes a click invoke the calls
    // twice.
    for (auto& call : OperationCall::ReadList(f, "onClick", refs)) onClick.AddListener([call] { call.Invoke(); });
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !interactable) return;
    auto keep = shared_from_this();  // a listener may destroy the button
    onClick.Invoke();
}

bool Button::HandlesEvent(EventTriggerType kind) const { return IsSelectableKind(kind); }

void Button::OnUIEvent(EventTriggerType kind, PointerEventData&) {
    switch (kind) {
        case EventTriggerType::PointerClick: Press(); break;
        case EventTriggerType::PointerDown: mPressed = true; break;
        case EventTriggerType::PointerUp: mPressed = false; break;
        case EventTriggerType::Select: mSelected = true; break;
        case EventTriggerType::Deselect: mSelected = false; break;
        default: break;
    }
}

}  // namespace gs
