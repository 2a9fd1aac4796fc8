#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

namespace gs {

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>();
    // Text-mesh input fields are input fields here.
    ComponentRegistry::RegisterAlias<InputField>("TMP_InputField");
}

}  // namespace gs
