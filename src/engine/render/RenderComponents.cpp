#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"

namespace gs {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
}

}  // namespace gs
