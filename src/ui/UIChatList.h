#pragma once
// A chat history of items of different heights in a vertical scroll view,
// shown through a small pool of cells (the children of the view's content).
// Item 0 is the newest and sits at the bottom; older items stack upwards.
// Every item's height is measured once, by filling a hidden template cell
// with it and forcing the layout; the list keeps the running sums of the
// heights (mCellHeighList[k]: items 0 to k together; the last is the
// content's height) and moves one cell per notification as cells leave the
// viewport. Cells are pivoted at their bottom edge: item k's cell sits at
// y = 0 for k = 0 and H[k - 1] above the rest position otherwise. Child 0
// holds the oldest item in the pool, the last child the newest. The widget
// never makes or destroys cells; the show callback fills them.
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/uikit/ScrollRect.h"
#include "scripting/lua/LuaRef.h"
#include "engine/core/Handle.h"

namespace gs {

class UIChatList : public Component {
public:
    // (table, cell, index: its place in the pool, realIndex: the item,
    // isDrag: the fill comes from scrolling rather than a reset or a measurement).
    using OnChatItemShowDelegate =
        std::function<void(const lua::LuaRef& table, Transform* tran, int index, int realIndex, bool isDrag)>;
    using OnChatItemShowEvent = UIEvent<const lua::LuaRef&, Transform*, int, int, bool>;

    static constexpr std::string_view kTypeName = "UIChatList";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: mMinItemHeight (above 0), mTemplate (an object reference).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float mMinItemHeight = 50.0f;
    Handle<RectTransform> mTemplate;
    OnChatItemShowEvent mOnItemShowEvent;
    std::vector<float> mCellHeighList;
    Handle<ScrollRect> mScrollRect;
    Handle<RectTransform> mGroupRectTran;
    int mItemCount = 0;
    int mMaxCount = 0;
    float mContentStartPosY = 0.0f;
    int mCurrentIndex = 0;
    lua::LuaRef mLuaTable;

    // Sets the pool size, ceil(viewport height / mMinItemHeight) + 1, and
    // returns it (0 without a scroll view): the cells to make first.
    int GetNeedCeilCount();
    // `key` names the callback for removal (UIEvent::RemoveListener).
    void SetItemShowEvent(lua::LuaRef table, OnChatItemShowDelegate onItemShowEvent, std::uint64_t key = 0);
    // Rebuilds the list for `count` items, measuring every one. Throws
    // std::invalid_argument for a negative count.
    void SetMaxCount(int count);
    // Back to the rest position (newest at the bottom), the pool refilled.
    void ResetPosition();
    // One new newest item (the script already holds it as item 0): measured,
    // everything else moved up by its height, the list back at rest.
    void AddItemHead();
    // `count` older items above the current top, measured; nothing else
    // moves (they come in as the user scrolls up). Nothing for count <= 0.
    void AddItemTop(int count);
    int GetCurrentIndex() const { return mCurrentIndex; }

    // The scroll view's position-changed listener (the value is not used).
    void OnValueFunc(glm::vec2 delta);

private:
    void Init();
    void InitAllCellSize(int maxCount);
    void SetContentSize();
    void ResetScroll();
    void ResetItemPosition();
    void ShowItem(Transform* tran, int index, int realIndex, bool isDrag);
    // Shows item k on the template, lays out, and reads its height.
    float Measure(int k);
    // y of item k's cell above the rest position.
    float ItemY(int k) const;
    void SetScrollEnabled(bool enabled) const;
};

}  // namespace gs
