// UIChatList as scripts see it: its operations, its configuration (r/w) and
// state (r), and the show callback's add and remove.
#include "scripting/lua/Binding.h"
#include "ui/UIChatList.h"
#include "ui/Wraps.h"
#include "ui/WrapWidgetSupport.h"

namespace gs {

void RegisterUIChatList(lua_State* L) {
    using C = UIChatList;
    using Show = widgets::LuaListener<Transform*, int, int, bool>;
    // mCellHeighList comes back as a copy: edits in a script do not reach the list, and reading it
    // inside a loop copies all heights each time. mTemplate is the one handle here that scripts
    // can set; the scroll view and the content have getters only.
    lua::ClassBuilder<C>(L, C::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("GetNeedCeilCount", &C::GetNeedCeilCount)
        .Method("SetItemShowEvent", [](C& c, lua::LuaRef table, Show fn) {
            // Taken while fn still holds its function; the next statement moves it away.
            auto key = fn.Identity();
            // The delegate puts the table first, so the script's function is called with the
            // table, the cell, two ints and a bool.
            c.SetItemShowEvent(std::move(table), widgets::Delegate(std::move(fn)), key);
        })
        .Method("SetMaxCount", &C::SetMaxCount)
        .Method("ResetPosition", &C::ResetPosition)
        .Method("AddItemHead", &C::AddItemHead)
        .Method("AddItemTop", &C::AddItemTop)
        .Method("GetCurrentIndex", &C::GetCurrentIndex)
        .Property("mMinItemHeight", [](const C& c) { return c.mMinItemHeight; },
                  [](C& c, float h) {
                      // Written as a negated test so that NaN is refused too: NaN > 0 is false,
                      // whereas h <= 0 would let it through. 0 and -5 throw as well, 0.5 passes.
                      if (!(h > 0.0f)) throw std::runtime_error("mMinItemHeight must be above 0");
                      // Reached only after the check, so a refused value leaves the old height in
                      // place.
                      c.mMinItemHeight = h;
                  })
        .Property("mTemplate", [](const C& c) { return c.mTemplate.Get(); },
                  [](C& c, RectTransform* t) { c.mTemplate = t; })
        .Property("mCellHeighList", [](const C& c) { return c.mCellHeighList; })
        .Property("mScrollRect", [](const C& c) { return c.mScrollRect.Get(); })
        .Property("mGroupRectTran", [](const C& c) { return c.mGroupRectTran.Get(); })
        .ReadOnlyField("mItemCount", &C::mItemCount)
        .ReadOnlyField("mMaxCount", &C::mMaxCount)
        .ReadOnlyField("mContentStartPosY", &C::mContentStartPosY)
        .ReadOnlyField("mCurrentIndex", &C::mCurrentIndex)
        .ReadOnlyField("mLuaTable", &C::mLuaTable)
        .Event("mOnItemShowEvent", [](C& c, Show fn) { widgets::Add(c.mOnItemShowEvent, fn); },
               [](C& c, Show fn) { widgets::Remove(c.mOnItemShowEvent, fn); });
}

}  // namespace gs
