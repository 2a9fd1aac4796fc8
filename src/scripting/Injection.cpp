#include "scripting/Injection.h"

#include "engine/core/GameObject.h"

namespace gs {

Injection::Injection(std::string injectionName, GameObject* injectionValue) : name(std::move(injectionName)) {
    SetValue(injectionValue);
}

GameObject* Injection::GetValue() const {
    auto p = mValue.lock();
    return p && !p->IsDestroyed() ? static_cast<GameObject*>(p.get()) : nullptr;
}

void Injection::SetValue(GameObject* go) {
    if (go)
        mValue = go->weak_from_this();
    else
        mValue.reset();
}

}  // namespace gs
