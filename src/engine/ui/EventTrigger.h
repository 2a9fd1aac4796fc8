#pragma once
// A component holding callbacks by UI event kind. It takes exactly the kinds
// it has entries for, so an object with a click entry only does not stop a
// drag from reaching a scroll view above it.
//
// Entries are only ever appended, and each lives at a fixed address, so a
// callback may add entries (to this trigger or any other) while an event is
// being delivered; entries added then take events from the next one.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventTriggerType.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIEventHandler.h"

namespace gs {

class EventTrigger : public Component, public UIEventHandler {
public:
    using TriggerEvent = UIEvent<PointerEventData&>;
    struct Entry {
        EventTriggerType eventID;
        TriggerEvent callback;
    };

    static constexpr std::string_view kTypeName = "EventTrigger";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    // The trigger of `go`, added when it has none. nullptr for nullptr.
    static EventTrigger* Get(GameObject* go);

    // Appends an entry for `kind`; add listeners to its callback.
    Entry& AddEntry(EventTriggerType kind);
    // Appends an entry for `kind` with one listener.
    Entry& AddEntry(EventTriggerType kind, TriggerEvent::Listener listener);
    int EntryCount() const { return static_cast<int>(mEntries.size()); }
    int EntryCount(EventTriggerType kind) const;
    const Entry& GetEntry(int index) const { return *mEntries.at(static_cast<std::size_t>(index)); }

    bool HandlesEvent(EventTriggerType kind) const override { return EntryCount(kind) > 0; }
    // Invokes every entry of `kind`, in the order added; stops if a callback
    // destroys this trigger.
    void OnUIEvent(EventTriggerType kind, PointerEventData& data) override;

private:
    std::vector<std::unique_ptr<Entry>> mEntries;
};

}  // namespace gs
