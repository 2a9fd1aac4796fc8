// UIWrapContent as scripts see it: the four operations, its configuration
// (r/w) and state (r), and the show callback's add and remove.
#include "scripting/lua/Binding.h"
#include "ui/UIWrapContent.h"
#include "ui/Wraps.h"
#include "ui/WrapWidgetSupport.h"

namespace gs {

void RegisterUIWrapContent(lua_State* L) {
    using W = UIWrapContent;
    using Show = widgets::LuaListener<Transform*, int, int>;
    // ResetPosition has two forms: with no argument it returns to the top, with an index it goes
    // to that item. Writing a size or the row count only stores it; the setters here do not lay
    // the cells out again.
    lua::ClassBuilder<W>(L, W::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("GetNeedCeilCount", &W::GetNeedCeilCount)
        .Method("SetMaxCount", &W::SetMaxCount)
        .Method("ResetPosition", [](W& w) { w.ResetPosition(); }, [](W& w, int index) { w.ResetPosition(index); })
        .Method("SetLuaTable", [](W& w, lua::LuaRef table, Show fn) {
            // The identity has to be taken before fn is moved into the delegate on the next line.
            auto key = fn.Identity();
            w.SetLuaTable(std::move(table), widgets::Delegate(std::move(fn)), key);
        })
        .Property("m_ItemHeigh", [](const W& w) { return w.m_ItemHeigh; },
                  [](W& w, float h) {
                      // The height divides the viewport height when the rows are counted, so 0 has
                      // no usable result; NaN fails the comparison and throws too. With a viewport
                      // of 450, a height of 100 and 2 cells per row, the pool needs (5 + 1) * 2 =
                      // 12 cells.
                      if (!(h > 0.0f)) throw std::runtime_error("m_ItemHeigh must be above 0");
                      w.m_ItemHeigh = h;
                  })
        .Field("m_ItemWidth", &W::m_ItemWidth)
        .Property("m_OneRowCount", [](const W& w) { return w.m_OneRowCount; },
                  [](W& w, int n) {
                      // The count is the divisor that splits an item's index into row and column,
                      // so 0 must not get in. With 3 per row, item 7 is in row 2, column 1.
                      if (n < 1) throw std::runtime_error("m_OneRowCount must be at least 1");
                      // Set this and the height before asking GetNeedCeilCount, as its result
                      // depends on both.
                      w.m_OneRowCount = n;
                  })
        .ReadOnlyField("m_MaxCount", &W::m_MaxCount)
        .Property("m_ScrollRect", [](const W& w) { return w.m_ScrollRect.Get(); })
        .Property("m_GroupRectTran", [](const W& w) { return w.m_GroupRectTran.Get(); })
        .ReadOnlyField("m_ScrollViewSize", &W::m_ScrollViewSize)
        .ReadOnlyField("m_ShowItemCount", &W::m_ShowItemCount)
        .ReadOnlyField("m_ItemCount", &W::m_ItemCount)
        .ReadOnlyField("m_ContentStartPos", &W::m_ContentStartPos)
        .ReadOnlyField("m_ContentSize", &W::m_ContentSize)
        .ReadOnlyField("m_CurrentRaw", &W::m_CurrentRaw)
        .ReadOnlyField("m_HasInit", &W::m_HasInit)
        .ReadOnlyField("m_MaxRow", &W::m_MaxRow)
        .ReadOnlyField("m_LuaTable", &W::m_LuaTable)
        .Event("m_OnItemSowEvent", [](W& w, Show fn) { widgets::Add(w.m_OnItemSowEvent, fn); },
               [](W& w, Show fn) { widgets::Remove(w.m_OnItemSowEvent, fn); });
}

}  // namespace gs
