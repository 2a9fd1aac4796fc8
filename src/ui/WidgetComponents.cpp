/*
 * Enters the widget classes into the component registry, one Register call for each class. The
 * class travels only as the template argument, so no widget is constructed in this function and it
 * keeps no state. The includes are there to give those calls the full class definitions. A new
 * widget therefore takes two edits here, its header above and its own Register line below; with
 * the include alone the class compiles but stays unregistered by this function.
 */
#include "ui/WidgetComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/CheckInputLength.h"
#include "ui/CommonSelector.h"
#include "ui/CubismUIAspector.h"
#include "ui/CustomMask.h"
#include "ui/CustomMatImage.h"
#include "ui/CustomScrollRect.h"
#include "ui/CustomtLoopScrollRect.h"
#include "ui/PageView.h"
#include "ui/Progressbar.h"
#include "ui/ReorderBaseUI.h"
#include "ui/TutorialUIHeightLight.h"
#include "ui/UICameraBehaviour.h"
#include "ui/UIChatList.h"
#include "ui/UIDragItem.h"
#include "ui/UIDragView.h"
#include "ui/UISystemBehaviour.h"
#include "ui/UIWrapContent.h"

namespace gs {

void RegisterWidgetComponents() {
    ComponentRegistry::Register<UIWrapContent>();
    ComponentRegistry::Register<UIChatList>();
    ComponentRegistry::Register<CustomtLoopScrollRect>();
    ComponentRegistry::Register<UIDragItem>();
    ComponentRegistry::Register<UIDragView>();
    ComponentRegistry::Register<PageView>();
    ComponentRegistry::Register<CustomMask>();
    ComponentRegistry::Register<TutorialUIHeightLight>();
    ComponentRegistry::Register<Progressbar>();
    ComponentRegistry::Register<CheckInputLength>();
    ComponentRegistry::Register<CustomScrollRect>();
    ComponentRegistry::Register<CustomMatImage>();
    ComponentRegistry::Register<ReorderBaseUI>();
    ComponentRegistry::Register<UISystemBehaviour>();
    ComponentRegistry::Register<UICameraBehaviour>();
    ComponentRegistry::Register<CubismUIAspector>();
    ComponentRegistry::Register<CommonSelector>();
}

}  // namespace gs
