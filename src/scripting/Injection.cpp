/*
 * Construction and reassignment both store through SetValue; GetValue asks the handle afresh on
 * each call.
 */
#include "scripting/Injection.h"

#include "engine/core/GameObject.h"

namespace gs {

Injection::Injection(std::string injectionName, GameObject* injectionValue) : name(std::move(injectionName)) {
    SetValue(injectionValue);
}

GameObject* Injection::GetValue() const { return mValue.Get(); }

void Injection::SetValue(GameObject* go) { mValue = go; }

}  // namespace gs
