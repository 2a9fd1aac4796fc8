/*
 * Lets the base trigger handle each event first, then forwards drags to the carousel.
 */
#include "ui/UIDragView.h"

#include "ui/CustomtLoopScrollRect.h"

namespace gs {

namespace {
bool IsDrag(EventTriggerType kind) {
    return kind == EventTriggerType::BeginDrag || kind == EventTriggerType::Drag || kind == EventTriggerType::EndDrag;
}
}  // namespace

// Drags are accepted even when the trigger has no entry for them.
bool UIDragView::HandlesEvent(EventTriggerType kind) const { return IsDrag(kind) || EventTrigger::HandlesEvent(kind); }

void UIDragView::OnUIEvent(EventTriggerType kind, PointerEventData& data) {
    // Holds this object alive, since the entries run by the base call may destroy it; IsDestroyed
    // is checked afterwards.
    auto keep = shared_from_this();
    EventTrigger::OnUIEvent(kind, data);
    CustomtLoopScrollRect* scroll = m_Scroll.Get();
    if (!IsDrag(kind) || IsDestroyed() || !scroll) return;
    if (kind == EventTriggerType::BeginDrag)
        scroll->OnBeginDrag(data.delta);
    else if (kind == EventTriggerType::Drag)
        scroll->OnDrag(data.delta);
    else
        scroll->OnEndDrag(data.delta);
}

}  // namespace gs
