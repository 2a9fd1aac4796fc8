/*
 * Enters the engine's component types in the ComponentRegistry, each under an explicit name.
 */
#include "engine/EngineComponents.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"

namespace gs {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Canvas>("Canvas");
}

}  // namespace gs
