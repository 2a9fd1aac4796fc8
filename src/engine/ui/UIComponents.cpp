#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace gs {

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>();
}

}  // namespace gs
