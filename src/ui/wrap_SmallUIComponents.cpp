// The small UI components as scripts see them: the progress bar (its
// type), the custom-material image, the scroll view on whole units, the
// order shifter, the UI root's and the UI camera's hooks, the rig's UI
// scale, and the named object reference (which scripts also make:
// CommonSelector(); the engine keeps one made so until Object.Destroy).
#include "engine/core/GameObject.h"
#include "engine/core/KeptObjects.h"
#include "engine/uikit/ScrollRect.h"
#include "scripting/lua/Binding.h"
#include "ui/CommonSelector.h"
#include "ui/CubismUIAspector.h"
#include "ui/CustomMatImage.h"
#include "ui/CustomScrollRect.h"
#include "ui/Progressbar.h"
#include "ui/ReorderBaseUI.h"
#include "ui/UICameraBehaviour.h"
#include "ui/UISystemBehaviour.h"
#include "ui/Wraps.h"

namespace gs {

void RegisterSmallUIComponents(lua_State* L) {
    using lua::ClassBuilder;
    ClassBuilder<Progressbar>(L, Progressbar::kTypeName)
        .Base<Image>()
        .Base<Graphic>()
        .Base<Component>()
        .Base<Object>()
        .Property("m_Header", [](const Progressbar& p) { return p.m_Header.Get(); },
                  [](Progressbar& p, GameObject* go) { p.m_Header = go; });
    ClassBuilder<CustomMatImage>(L, CustomMatImage::kTypeName)
        .Base<Image>()
        .Base<Graphic>()
        .Base<Component>()
        .Base<Object>()
        .Method("GetModifiedMaterial",
                [](CustomMatImage& i, std::shared_ptr<Material> base) { return i.GetModifiedMaterial(base); })
        .Method("GetCustomMaterial", &CustomMatImage::GetCustomMaterial)
        .Property("_mat", [](const CustomMatImage& i) { return i._mat; });
    ClassBuilder<CustomScrollRect>(L, CustomScrollRect::kTypeName).Base<ScrollRect>().Base<Component>().Base<Object>();
    ClassBuilder<ReorderBaseUI>(L, ReorderBaseUI::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("RefreshSortOrder", &ReorderBaseUI::RefreshSortOrder);
    ClassBuilder<UISystemBehaviour>(L, UISystemBehaviour::kTypeName).Base<Component>().Base<Object>();
    ClassBuilder<UICameraBehaviour>(L, UICameraBehaviour::kTypeName).Base<Component>().Base<Object>();
    ClassBuilder<CubismUIAspector>(L, CubismUIAspector::kTypeName).Base<Component>().Base<Object>();
    ClassBuilder<CommonSelector>(L, CommonSelector::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Factory([] {
            auto made = std::make_shared<CommonSelector>();
            KeptObjects::Keep(made);
            return made.get();
        })
        .Field("name", &CommonSelector::name)
        .Property("value", &CommonSelector::value, &CommonSelector::SetValue);
}

}  // namespace gs
