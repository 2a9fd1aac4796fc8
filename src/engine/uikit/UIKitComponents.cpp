/*
 * Enters the toolkit's concrete component classes in the component registry, one Register call for
 * each; a new layout or scroll component needs its header and its own call here too, while the
 * shared group base classes are not listed.
 */
#include "engine/uikit/UIKitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/uikit/CanvasScaler.h"
#include "engine/uikit/ContentSizeFitter.h"
#include "engine/uikit/GridLayoutGroup.h"
#include "engine/uikit/HorizontalLayoutGroup.h"
#include "engine/uikit/LayoutElement.h"
#include "engine/uikit/ScrollRect.h"
#include "engine/uikit/VerticalLayoutGroup.h"

namespace gs {

void RegisterUIKitComponents() {
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
}

}  // namespace gs
