#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/InputField.h"

namespace gs {

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Shadow>("Shadow");
    ComponentRegistry::Register<Outline>("Outline");
    ComponentRegistry::Register<InputField>("InputField");
    // Text-mesh input fields are input fields here.
    ComponentRegistry::Register<InputField>("TMP_InputField");
}

}  // namespace gs
