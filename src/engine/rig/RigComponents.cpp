/*
 * Adds the four rig component types to the component registry, one call for each. A new rig
 * component type needs its own call here.
 */
#include "engine/rig/RigComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/rig/CubismDrawable.h"
#include "engine/rig/CubismRaycastable.h"
#include "engine/rig/CubismRaycaster.h"
#include "engine/rig/CubismRenderController.h"

namespace gs {

void RegisterRigComponents() {
    ComponentRegistry::Register<CubismRenderController>();
    ComponentRegistry::Register<CubismDrawable>();
    ComponentRegistry::Register<CubismRaycastable>();
    ComponentRegistry::Register<CubismRaycaster>();
}

}  // namespace gs
