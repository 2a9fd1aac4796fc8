#include "engine/ui/PointerEventData.h"

#include "engine/core/GameObject.h"

namespace gs {

void PointerEventData::SetPointerPress(GameObject* go) {
    // The press being replaced becomes the last one, as the click count needs.
    if (GameObject* old = pointerPress(); old && old != go) mLastPress = mPointerPress;
    mPointerPress = Weak(go);
}

std::weak_ptr<GameObject> PointerEventData::Weak(GameObject* go) {
    if (!go) return {};
    return std::static_pointer_cast<GameObject>(go->shared_from_this());
}

GameObject* PointerEventData::Get(const std::weak_ptr<GameObject>& w) {
    auto p = w.lock();
    // The owner keeps it alive: a live, not destroyed object is still owned.
    return p && !p->IsDestroyed() ? p.get() : nullptr;
}

}  // namespace gs
