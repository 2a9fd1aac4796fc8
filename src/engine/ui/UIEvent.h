#pragma once
// UIEvent<A...>: the listener list of a UI toolkit event (a button's click,
// a toggle's bool, a slider's float, an event trigger entry).
//
// Invoke calls the listeners present when it starts, in the order added. A
// listener may add or remove listeners while it runs: additions wait for the
// next Invoke, removals take effect at once and the list is swept once the
// outermost Invoke returns, so nothing is erased while it is being walked.
// Each listener lives at a fixed address, so invoking copies nothing and
// allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gs {

template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    // Appends `fn` (an empty one is ignored). `key` names it for
    // RemoveListener; 0 means only RemoveAllListeners removes it.
    void AddListener(Listener fn, std::uint64_t key = 0) {
        if (!fn) return;
        mEntries.push_back(std::make_unique<Entry>(Entry{std::move(fn), key, false}));
    }
    // Removes every listener added with this non-zero key.
    void RemoveListener(std::uint64_t key) {
        if (key == 0) return;
        for (auto& e : mEntries)
            if (e->key == key) e->removed = true;
        Sweep();
    }
    void RemoveAllListeners() {
        for (auto& e : mEntries) e->removed = true;
        Sweep();
    }
    // Listeners not removed.
    int GetListenerCount() const {
        int n = 0;
        for (const auto& e : mEntries) n += e->removed ? 0 : 1;
        return n;
    }

    // Calls each listener with `args`.
    void Invoke(A... args) {
        const std::size_t n = mEntries.size();
        ++mDepth;
        struct Leave {
            UIEvent* self;
            ~Leave() {
                --self->mDepth;
                self->Sweep();
            }
        } leave{this};
        for (std::size_t i = 0; i < n; ++i) {
            // The entry stays put while the vector may move under additions.
            Entry* e = mEntries[i].get();
            if (!e->removed) e->fn(args...);
        }
    }

private:
    struct Entry {
        Listener fn;
        std::uint64_t key;
        bool removed;
    };
    void Sweep() {
        if (mDepth == 0) std::erase_if(mEntries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> mEntries;
    int mDepth = 0;
};

}  // namespace gs
