/*
 * Passes a component's enable, activity and coroutine requests on to its GameObject and to the one
 * world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gs {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    // Set before RefreshEnabled, so the new flag is in place when the world is called; outside the
    // world the change is only recorded.
    mEnabled = enabled;
    if (mGameObject && mGameObject->mInWorld) World::Main().RefreshEnabled(mGameObject);
}

bool Component::IsActiveAndEnabled() const {
    // A component on no object yields false here, before the hierarchy is asked.
    return mEnabled && !mDestroyPending && !IsDestroyed() && mGameObject && mGameObject->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) { World::Main().StartRoutine(this, std::move(routine)); }

void Component::StopAllCoroutines() { World::Main().StopRoutines(this); }

void Component::ApplyFields(const nlohmann::json&, const ObjectResolver&) {}

}  // namespace gs
