#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Light.h"
#include "engine/core/ComponentRegistry.h"

namespace gs {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Light>();
}

}  // namespace gs
