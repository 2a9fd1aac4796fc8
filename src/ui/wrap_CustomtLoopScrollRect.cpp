// The looping carousel as scripts see it: CustomtLoopScrollRect (its
// operations, configuration r/w, state r, the callbacks' add and remove),
// UIDragItem and UIDragView.
#include "scripting/lua/Binding.h"
#include "ui/CustomtLoopScrollRect.h"
#include "ui/Wraps.h"
#include "ui/WrapWidgetSupport.h"

namespace gs {

void RegisterCustomtLoopScrollRect(lua_State* L) {
    using D = UIDragItem;
    // CenterOffsetX and RealIndex go through the item's accessors, while m_CenterOffsetX and
    // m_RealIndex reach the members directly, so a script write to those two does not run the
    // setters. Position and m_RectTran have no setter here; m_RectTran resolves its handle on each
    // read.
    lua::ClassBuilder<D>(L, D::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("CenterOffsetX", &D::CenterOffsetX, &D::SetCenterOffsetX)
        .Property("RealIndex", &D::RealIndex, &D::SetRealIndex)
        .Property("Position", [](D& d) { return d.Position(); })
        .Property("m_RectTran", [](const D& d) { return d.m_RectTran.Get(); })
        .Field("m_RealIndex", &D::m_RealIndex)
        .Field("m_CenterOffsetX", &D::m_CenterOffsetX)
        .Method("SetPosion", &D::SetPosion)
        .Method("SetScale", &D::SetScale)
        .Method("SetAngleZ", &D::SetAngleZ);

    using S = CustomtLoopScrollRect;
    // m_Scroll is given a getter only, so scripts attach the view to its carousel through
    // SetScrollView.
    lua::ClassBuilder<UIDragView>(L, UIDragView::kTypeName)
        .Base<EventTrigger>()
        .Base<Component>()
        .Base<Object>()
        .Property("m_Scroll", [](const UIDragView& v) { return v.m_Scroll.Get(); })
        .Method("SetScrollView", &UIDragView::SetScrollView);

    using Center = widgets::LuaListener<int>;
    using Item = widgets::LuaListener<Transform*, int>;
    // The three drag methods take the movement as optional: without one they pass (0, 0), so a
    // script can drive a drag without making a vector. Each event at the end pairs Add with
    // Remove, and both use the identity of the Lua function, so a listener is removed by passing
    // the same function again, not an equal copy of it.
    lua::ClassBuilder<S>(L, S::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetLuaTable",
                [](S& s, lua::LuaRef table, Center center, Item item) {
                    // Both keys are read before the callbacks are moved. Function arguments have
                    // no fixed order of evaluation, so calling Identity() inside the call below
                    // could read a callback that has already been emptied by its move.
                    auto centerKey = center.Identity();
                    auto itemKey = item.Identity();
                    // Delegate gives an empty std::function for a nil callback, so a script may
                    // leave out either one. The keys follow in the same order as the callbacks,
                    // center first, then item; swapping them would file each callback under the
                    // other's identity.
                    s.SetLuaTable(std::move(table), widgets::Delegate(std::move(center)), widgets::Delegate(std::move(item)),
                                  centerKey, itemKey);
                })
        .Method("Init",
                [](S& s, lua::LuaRef table, Center center, int count) {
                    // This form takes the center callback and the item count in one call and hands
                    // over no key, unlike SetLuaTable.
                    s.Init(std::move(table), widgets::Delegate(std::move(center)), count);
                })
        .Method("PageUp", &S::PageUp)
        .Method("PageDown", &S::PageDown)
        .Method("OnBeginDrag", [](S& s, std::optional<glm::vec2> d) { s.OnBeginDrag(d.value_or(glm::vec2(0.0f))); })
        .Method("OnDrag", [](S& s, std::optional<glm::vec2> d) { s.OnDrag(d.value_or(glm::vec2(0.0f))); })
        .Method("OnEndDrag", [](S& s, std::optional<glm::vec2> d) { s.OnEndDrag(d.value_or(glm::vec2(0.0f))); })
        .Property("m_DrageItems",
                  [](const S& s) {
                      // Built afresh on each read: a script that edits the list does not reorder
                      // the carousel, and one that loops over it should read it once, as each read
                      // allocates.
                      std::vector<UIDragItem*> out;
                      // Pushes an entry for each handle even if it resolves to null, so out[2] is
                      // still the item of m_DrageItems[2].
                      for (const auto& r : s.m_DrageItems) out.push_back(r.Get());
                      return out;
                  })
        .Field("m_CellWidth", &S::m_CellWidth)
        .Field("m_Scale", &S::m_Scale)
        .Field("m_Angle", &S::m_Angle)
        .Field("m_MoveSpeed", &S::m_MoveSpeed)
        .Field("m_AutoScrollTime", &S::m_AutoScrollTime)
        .Field("m_Smooth", &S::m_Smooth)
        .ReadOnlyField("m_CenterIndex", &S::m_CenterIndex)
        .ReadOnlyField("m_ItemCount", &S::m_ItemCount)
        .ReadOnlyField("m_Factor", &S::m_Factor)
        .ReadOnlyField("m_TotalWidth", &S::m_TotalWidth)
        .Property("m_DragView", [](const S& s) { return s.m_DragView.Get(); })
        .ReadOnlyField("m_IsDraging", &S::m_IsDraging)
        .ReadOnlyField("m_IsStopMove", &S::m_IsStopMove)
        .ReadOnlyField("m_IsMoving", &S::m_IsMoving)
        .ReadOnlyField("m_StartTime", &S::m_StartTime)
        .ReadOnlyField("m_TargetOffsetX", &S::m_TargetOffsetX)
        .ReadOnlyField("m_LeftPos", &S::m_LeftPos)
        .ReadOnlyField("m_RightPos", &S::m_RightPos)
        .ReadOnlyField("m_ChangeDelta", &S::m_ChangeDelta)
        .ReadOnlyField("m_CurrentCenterIndex", &S::m_CurrentCenterIndex)
        .ReadOnlyField("m_LuaTable", &S::m_LuaTable)
        .ReadOnlyField("m_Timer", &S::m_Timer)
        .ReadOnlyField("m_IsInitDone", &S::m_IsInitDone)
        .ReadOnlyField("m_ItemRealCount", &S::m_ItemRealCount)
        .ReadOnlyField("m_CurrentRealIndex", &S::m_CurrentRealIndex)
        .Event("m_OnCenterItemChangeEvent", [](S& s, Center fn) { widgets::Add(s.m_OnCenterItemChangeEvent, fn); },
               [](S& s, Center fn) { widgets::Remove(s.m_OnCenterItemChangeEvent, fn); })
        .Event("m_OnItemChangeEvent", [](S& s, Item fn) { widgets::Add(s.m_OnItemChangeEvent, fn); },
               [](S& s, Item fn) { widgets::Remove(s.m_OnItemChangeEvent, fn); });
}

}  // namespace gs
