#pragma once
// The looping carousel's drag receiver: an event trigger that also takes
// the pointer's drags and, after its own entries for the event have run,
// hands them to the carousel with the pointer's movement since the previous
// event (screen pixels).
#include "engine/ui/EventTrigger.h"
#include "engine/core/Handle.h"

namespace gs {

class CustomtLoopScrollRect;

class UIDragView : public EventTrigger {
public:
    static constexpr std::string_view kTypeName = "UIDragView";
    std::string_view TypeName() const override { return kTypeName; }

    Handle<CustomtLoopScrollRect> m_Scroll;
    void SetScrollView(CustomtLoopScrollRect* scroll) { m_Scroll = scroll; }

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnUIEvent(EventTriggerType kind, PointerEventData& data) override;
};

}  // namespace gs
