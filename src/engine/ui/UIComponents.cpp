#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextMeshProUGUI.h"

namespace gs {

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<TextMeshProUGUI>();
    // Text-mesh input fields are input fields here.
    ComponentRegistry::RegisterAlias<InputField>("TMP_InputField");
}

}  // namespace gs
