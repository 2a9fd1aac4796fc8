#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextMeshProUGUI.h"
#include "engine/ui/Toggle.h"

namespace gs {

void RegisterUIComponents() {
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<TextMeshProUGUI>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Shadow>();
    ComponentRegistry::Register<Outline>();
    // Text-mesh input fields are input fields here.
    ComponentRegistry::RegisterAlias<InputField>("TMP_InputField");
    ComponentRegistry::Register<Toggle>();
    // Text-mesh texts (in the UI and in the scene) are texts of their own
    // kind here.
    ComponentRegistry::RegisterAlias<TextMeshProUGUI>("TextMeshPro");
}

}  // namespace gs
