#pragma once
// A reference to an engine object that does not own it: Get() is the object
// while it lives and nullptr once it has been destroyed (or freed). Whoever is
// not the owner of a scene object, a component or an asset holds one of these.
//
//   Handle<GameObject> target = go;
//   if (GameObject* t = target.Get()) ...   // nullptr once destroyed
//
// A raw pointer from Get() is good until the next call that may destroy
// objects (a script call, a lifecycle step); take it again afterwards.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace gs {

// T may be incomplete where the handle is declared (a header's member); it
// must be complete where the handle is set or read.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* obj) {  // NOLINT: a handle is made from the object it refers to
        if (obj) mWeak = obj->weak_from_this();
    }

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Handle<T> is for engine objects");
        auto p = mWeak.lock();
        return p && !p->IsDestroyed() ? static_cast<T*>(p.get()) : nullptr;
    }
    // Shares ownership for as long as the caller needs the object to stay in
    // memory; empty once destroyed.
    std::shared_ptr<T> Lock() const {
        auto p = mWeak.lock();
        if (!p || p->IsDestroyed()) return {};
        return std::shared_ptr<T>(p, static_cast<T*>(p.get()));
    }
    void Reset() { mWeak.reset(); }

private:
    std::weak_ptr<Object> mWeak;
};

}  // namespace gs
