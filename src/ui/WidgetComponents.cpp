#include "ui/WidgetComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/CustomtLoopScrollRect.h"
#include "ui/PageView.h"
#include "ui/UIChatList.h"
#include "ui/UIDragItem.h"
#include "ui/UIDragView.h"
#include "ui/UIWrapContent.h"

namespace gs {

void RegisterWidgetComponents() {
    ComponentRegistry::Register<UIWrapContent>("UIWrapContent");
    ComponentRegistry::Register<UIChatList>("UIChatList");
    ComponentRegistry::Register<CustomtLoopScrollRect>("CustomtLoopScrollRect");
    ComponentRegistry::Register<UIDragItem>("UIDragItem");
    ComponentRegistry::Register<UIDragView>("UIDragView");
    ComponentRegistry::Register<PageView>("PageView");
}

}  // namespace gs
