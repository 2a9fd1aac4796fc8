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
    ComponentRegistry::Register<UIWrapContent>("UIWrapContent");
    ComponentRegistry::Register<UIChatList>("UIChatList");
    ComponentRegistry::Register<CustomtLoopScrollRect>("CustomtLoopScrollRect");
    ComponentRegistry::Register<UIDragItem>("UIDragItem");
    ComponentRegistry::Register<UIDragView>("UIDragView");
    ComponentRegistry::Register<PageView>("PageView");
    ComponentRegistry::Register<CustomMask>("CustomMask");
    ComponentRegistry::Register<TutorialUIHeightLight>("TutorialUIHeightLight");
    ComponentRegistry::Register<Progressbar>("Progressbar");
    ComponentRegistry::Register<CheckInputLength>("CheckInputLength");
    ComponentRegistry::Register<CustomScrollRect>("CustomScrollRect");
    ComponentRegistry::Register<CustomMatImage>("CustomMatImage");
    ComponentRegistry::Register<ReorderBaseUI>("ReorderBaseUI");
    ComponentRegistry::Register<UISystemBehaviour>("UISystemBehaviour");
    ComponentRegistry::Register<UICameraBehaviour>("UICameraBehaviour");
    ComponentRegistry::Register<CubismUIAspector>("CubismUIAspector");
    ComponentRegistry::Register<CommonSelector>("CommonSelector");
}

}  // namespace gs
