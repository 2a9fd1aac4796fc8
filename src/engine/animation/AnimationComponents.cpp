/*
 * Enters the animation module's component types in the ComponentRegistry by type alone, with no
 * name passed. A further type needs its own Register line here.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Light.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"

namespace gs {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<Animation>();
    ComponentRegistry::Register<Animator>();
}

}  // namespace gs
