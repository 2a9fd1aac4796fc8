#pragma once
// What the event system delivers UI events to: components that take some
// kinds of events. A component derives from Component and from this; the
// event system finds it on an object with a cross-cast. Only active and
// enabled components are asked.
#include "engine/ui/EventTriggerType.h"

namespace gs {

class PointerEventData;

class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    // Whether this component takes events of `kind`: the event system bubbles
    // an event up to the nearest object whose components take its kind.
    virtual bool HandlesEvent(EventTriggerType kind) const = 0;
    // Delivers one event. `data` is the event system's pointer state; it is
    // valid for the duration of the call.
    virtual void OnUIEvent(EventTriggerType kind, PointerEventData& data) = 0;

    // The kinds every selectable control (a button, a toggle) takes: click,
    // pointer down and up, select and deselect.
    static bool IsSelectableKind(EventTriggerType kind) {
        switch (kind) {
            case EventTriggerType::PointerClick:
            case EventTriggerType::PointerDown:
            case EventTriggerType::PointerUp:
            case EventTriggerType::Select:
            case EventTriggerType::Deselect:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace gs
