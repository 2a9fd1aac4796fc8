#pragma once
// A UI event as scripts hold it. A component's own event (button.onClick) is
// reached through a handle that holds the component weakly: the engine may
// destroy the button while the script still holds the handle, and then using
// it is a Lua error rather than a dangling pointer. An event a component
// keeps as a shared object (a scroll view's onValueChanged, which scripts may
// replace) and one a script makes (UIEvent()) are co-owned by their handle.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/core/Handle.h"
#include "engine/ui/UIEvent.h"
#include "scripting/lua/Binding.h"

namespace gs {

template <class... A>
class UIEventRef {
public:
    UIEventRef() : mOwn(std::make_shared<UIEvent<A...>>()), mEvent(mOwn.get()) {}
    UIEventRef(Object& owner, UIEvent<A...>& event) : mOwner(&owner), mEvent(&event) {}
    explicit UIEventRef(std::shared_ptr<UIEvent<A...>> shared) : mOwn(std::move(shared)), mEvent(mOwn.get()) {}

    // The event as a shared object, for a component that keeps one; throws
    // for a component's own event, which cannot be shared.
    std::shared_ptr<UIEvent<A...>> Shared() const {
        if (!mOwn) throw std::runtime_error("this event belongs to its component and cannot be shared");
        return mOwn;
    }

    void AddListener(lua::Callback<void(A...)> fn) {
        if (!fn) return;
        auto keep = Keep();
        std::uint64_t key = fn.Identity();
        mEvent->AddListener(std::move(fn), key);
    }
    void RemoveListener(lua::Callback<void(A...)> fn) {
        auto keep = Keep();
        mEvent->RemoveListener(fn.Identity());
    }
    void RemoveAllListeners() {
        auto keep = Keep();
        mEvent->RemoveAllListeners();
    }
    int GetListenerCount() {
        auto keep = Keep();
        return mEvent->GetListenerCount();
    }
    void Invoke(A... args) {
        auto keep = Keep();  // a listener may destroy the owner
        mEvent->Invoke(args...);
    }

private:
    // What keeps the event alive during a call; throws once its owner is gone.
    std::shared_ptr<void> Keep() const {
        if (mOwn) return mOwn;
        auto owner = mOwner.Lock();
        if (!owner) throw std::runtime_error("the event's owner has been destroyed");
        return owner;
    }

    std::shared_ptr<UIEvent<A...>> mOwn;
    Handle<Object> mOwner;
    UIEvent<A...>* mEvent;
};

// Binds UIEventRef<A...> as the class `name`.
template <class... A>
void BindUIEvent(lua_State* L, const char* name) {
    using R = UIEventRef<A...>;
    lua::ClassBuilder<R>(L, name)
        .template Constructor<void()>()
        .Method("AddListener", &R::AddListener)
        .Method("RemoveListener", &R::RemoveListener)
        .Method("RemoveAllListeners", &R::RemoveAllListeners)
        .Method("GetListenerCount", &R::GetListenerCount)
        .Method("Invoke", &R::Invoke);
}

}  // namespace gs
