/*
 * Delivers a UI event to the callbacks registered for its kind, and creates the trigger on an
 * object on demand. Adding entries grows one list, which a delivery walks up to the length it had
 * at the start.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"

namespace gs {

EventTrigger* EventTrigger::Get(GameObject* go) {
    if (!go) return nullptr;
    if (auto* t = go->GetComponent<EventTrigger>()) return t;
    return go->AddComponent<EventTrigger>();
}

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType kind) {
    mEntries.push_back(std::make_unique<Entry>(Entry{kind, {}}));
    return *mEntries.back();
}

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType kind, TriggerEvent::Listener listener) {
    Entry& e = AddEntry(kind);
    e.callback.AddListener(std::move(listener));
    return e;
}

int EventTrigger::EntryCount(EventTriggerType kind) const {
    int n = 0;
    for (const auto& e : mEntries) n += e->eventID == kind ? 1 : 0;
    return n;
}

void EventTrigger::OnUIEvent(EventTriggerType kind, PointerEventData& data) {
    auto keep = shared_from_this();  // a callback may destroy this trigger at once
    const std::size_t n = mEntries.size();
    for (std::size_t i = 0; i < n && !IsDestroyed(); ++i) {
        // Looked up by index on each pass, since a callback that adds an entry may make the vector
        // move its storage.
        Entry& e = *mEntries[i];
        if (e.eventID == kind) e.callback.Invoke(data);
    }
}

}  // namespace gs
