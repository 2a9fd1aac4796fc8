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
    ComponentRegistry::Register<UIWrapContent>();
    ComponentRegistry::Register<UIChatList>();
    ComponentRegistry::Register<CustomtLoopScrollRect>();
    ComponentRegistry::Register<UIDragItem>();
    ComponentRegistry::Register<UIDragView>();
    ComponentRegistry::Register<PageView>();
}

}  // namespace gs
