// PageView as scripts see it: its operations, the drag entry points (the
// event data, when given, is not needed), its configuration (r/w) and state
// (r), and the page callback's add and remove.
#include "engine/ui/PointerEventData.h"
#include "scripting/lua/Binding.h"
#include "ui/PageView.h"
#include "ui/Wraps.h"
#include "ui/WrapWidgetSupport.h"

namespace gs {

void RegisterPageView(lua_State* L) {
    using P = PageView;
    using Changed = widgets::LuaListener<int>;
    // posList is returned by value, so scripts get a copy: changing it does not move the pages,
    // and each read copies the whole list. rect resolves its handle at each read. The event's Add
    // and Remove take the Lua function itself and match it by identity, so a script has to keep
    // the function it added if it wants to remove it later.
    lua::ClassBuilder<P>(L, P::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetLuaTable", [](P& p, lua::LuaRef table, Changed fn) {
            // Read before the move below, which may leave fn without its function.
            auto key = fn.Identity();
            // A nil fn becomes an empty delegate. The key is the same identity that Remove looks
            // up for this function.
            p.SetLuaTable(std::move(table), widgets::Delegate(std::move(fn)), key);
        })
        .Method("pageTo", &P::pageTo)
        .Method("SetPageIndex", &P::SetPageIndex)
        .Method("SetPageViewState", &P::SetPageViewState)
        .Method("OnBeginDrag", [](P& p, std::optional<PointerEventData>) { p.OnBeginDrag(); })
        .Method("OnDrag", [](P& p, std::optional<PointerEventData>) { p.OnDrag(); })
        .Method("OnEndDrag", [](P& p, std::optional<PointerEventData>) { p.OnEndDrag(); })
        .Field("smooting", &P::smooting)
        .Field("sensitivity", &P::sensitivity)
        .Field("width", &P::width)
        .Property("rect", [](const P& p) { return p.rect.Get(); })
        .ReadOnlyField("targethorizontal", &P::targethorizontal)
        .ReadOnlyField("isDrag", &P::isDrag)
        .Property("posList", [](const P& p) { return p.posList; })
        .ReadOnlyField("currentPageIndex", &P::currentPageIndex)
        .ReadOnlyField("m_LuaTable", &P::m_LuaTable)
        .ReadOnlyField("stopMove", &P::stopMove)
        .ReadOnlyField("startTime", &P::startTime)
        .ReadOnlyField("enablePageView", &P::enablePageView)
        .ReadOnlyField("startDragHorizontal", &P::startDragHorizontal)
        .Event("OnPageChanged", [](P& p, Changed fn) { widgets::Add(p.OnPageChanged, fn); },
               [](P& p, Changed fn) { widgets::Remove(p.OnPageChanged, fn); });
}

}  // namespace gs
