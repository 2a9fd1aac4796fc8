#pragma once
// A button: a click delivered to its object calls the click listeners, when
// the button is active, enabled and interactable. Like every selectable
// control it also takes pointer down and up (keeping its pressed state) and
// select and deselect, so those stop at the button instead of bubbling on.
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIEventHandler.h"

namespace gs {

class Button : public Component, public UIEventHandler {
public:
    using ButtonClickedEvent = UIEvent<>;

    static constexpr std::string_view kTypeName = "Button";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: interactable (bool); onClick, a list of operation calls
    // (engine/OperationCall.h) added as click listeners.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    ButtonClickedEvent onClick;
    bool interactable = true;

    // Calls the click listeners as a click would (nothing when not active,
    // enabled and interactable).
    void Press();
    // Between a pointer down and its pointer up.
    bool IsPressed() const { return mPressed; }
    bool IsSelected() const { return mSelected; }

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnUIEvent(EventTriggerType kind, PointerEventData& data) override;

private:
    bool mPressed = false;
    bool mSelected = false;
};

}  // namespace gs
