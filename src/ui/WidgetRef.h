#pragma once
// A weak reference from a widget to an engine object it does not own (its
// scroll view, the content, a template): reads as nullptr once the object is
// destroyed.
#include <memory>

#include "engine/core/Object.h"

namespace gs {

template <class T>
class WidgetRef {
public:
    WidgetRef() = default;
    WidgetRef(T* obj) : mWeak(obj ? obj->weak_from_this() : std::weak_ptr<Object>()) {}  // NOLINT: a pointer converts

    T* get() const {
        auto p = mWeak.lock();
        return p && !p->IsDestroyed() ? static_cast<T*>(p.get()) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Object> mWeak;
};

}  // namespace gs
