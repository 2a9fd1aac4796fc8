#pragma once
// A toggle: a click delivered to its object flips isOn, when the toggle is
// active, enabled and interactable; every change of isOn (by a click or by
// SetIsOn) calls the value-changed listeners with the new state. It takes
// the same pointer kinds as a button, so they stop at it.
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIEventHandler.h"

namespace gs {

class Toggle : public Component, public UIEventHandler {
public:
    using ToggleEvent = UIEvent<bool>;

    static constexpr std::string_view kTypeName = "Toggle";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: isOn, interactable (bools).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    ToggleEvent onValueChanged;
    bool interactable = true;

    bool isOn() const { return mIsOn; }
    // Calls the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { mIsOn = on; }

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnUIEvent(EventTriggerType kind, PointerEventData& data) override;

private:
    bool mIsOn = true;
};

}  // namespace gs
