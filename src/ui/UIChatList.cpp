/*
 * Recycles a few cells over a long list whose item heights come from filling and laying out one
 * template. SetMaxCount measures the items into running sums, sizes the content, fills the pool
 * from the bottom and listens to the scroll view; each notification then moves at most one cell
 * between the ends of the pool. mCurrentIndex is the item at the bottom of the pool.
 * GetNeedCeilCount must run before SetMaxCount, since it sets how many cells a reset fills, and so
 * must SetItemShowEvent, since measuring goes through its callback.
 */
#include "ui/UIChatList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/uikit/LayoutRebuilder.h"

namespace gs {

namespace {
using Axis = RectTransform::Axis;

void SetY(Transform* cell, float y) {
    if (auto* rt = dynamic_cast<RectTransform*>(cell)) rt->anchoredPosition.y = y;
}
}  // namespace

void UIChatList::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    // Zero is refused because GetNeedCeilCount divides by this value; the negated test turns NaN
    // away too.
    if (ReadField(f, "mMinItemHeight", mMinItemHeight) && !(mMinItemHeight > 0.0f))
        throw SceneDocumentError("field 'mMinItemHeight' must be above 0");
    if (auto it = f.find("mTemplate"); it != f.end()) {
        GameObject* go = refs.Resolve(*it);
        mTemplate = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    }
}

int UIChatList::GetNeedCeilCount() {
    auto* scroll = gameObject()->GetComponent<ScrollRect>();
    RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!view) return 0;
    // rect().w is the height. Dividing by the smallest item height covers the case that needs the
    // most cells, and one more covers items cut off at both edges: 620 / 50 = 12.4 gives 13 + 1 =
    // 14.
    mItemCount = static_cast<int>(std::ceil(view->rect().w / mMinItemHeight)) + 1;
    return mItemCount;
}

void UIChatList::SetItemShowEvent(lua::LuaRef table, OnChatItemShowDelegate onItemShowEvent, std::uint64_t key) {
    mLuaTable = std::move(table);
    mOnItemShowEvent.RemoveAllListeners();
    mOnItemShowEvent.AddListener(std::move(onItemShowEvent), key);
}

void UIChatList::SetMaxCount(int count) {
    if (count < 0) throw std::invalid_argument("count must not be negative");
    mMaxCount = count;
    Init();
}

void UIChatList::ResetPosition() { ResetScroll(); }

void UIChatList::Init() {
    ScrollRect* scroll = gameObject()->GetComponent<ScrollRect>();
    mScrollRect = scroll;
    mGroupRectTran = scroll ? scroll->content() : nullptr;
    RectTransform* content = mGroupRectTran.Get();
    if (!content) return;
    // The sums come first: the content's height and the cells' positions are both read from them.
    InitAllCellSize(mMaxCount);
    SetContentSize();
    ResetScroll();
    mContentStartPosY = content->anchoredPosition.y;
    mCurrentIndex = 0;
    scroll = mScrollRect.Get();  // the cells' callbacks may have destroyed it
    if (!scroll) return;
    // A new event drops the listener of an earlier call, which would otherwise run OnValueFunc
    // twice per notification. The handle makes the listener do nothing once this list is gone.
    scroll->SetOnValueChanged(std::make_shared<ScrollRect::ScrollRectEvent>());
    scroll->onValueChanged().AddListener([self = Handle<UIChatList>(this)](glm::vec2 v) {
        if (UIChatList* list = self.Get()) list->OnValueFunc(v);
    });
}

float UIChatList::Measure(int k) {
    RectTransform* cell = mTemplate.Get();
    if (!cell) return 0.0f;
    ShowItem(cell, 0, k, false);
    // The new content changes the template's height only through a layout, so each measured item
    // costs one forced layout.
    LayoutRebuilder::ForceUpdateCanvases();
    cell = mTemplate.Get();  // the callback may have destroyed it
    return cell ? cell->rect().w : 0.0f;
}

// Heights 50, 80 and 60 are stored as 50, 130 and 190. Without a template every sum stays 0.
void UIChatList::InitAllCellSize(int maxCount) {
    mCellHeighList.assign(static_cast<std::size_t>(maxCount), 0.0f);
    if (!mTemplate.Get()) return;
    float sum = 0.0f;
    for (int k = 0; k < maxCount; ++k) {
        sum += Measure(k);
        mCellHeighList[static_cast<std::size_t>(k)] = sum;
    }
}

void UIChatList::SetContentSize() {
    RectTransform* content = mGroupRectTran.Get();
    if (!content || mCellHeighList.empty()) return;
    content->SetSizeWithCurrentAnchors(Axis::Vertical, mCellHeighList.back());
}

float UIChatList::ItemY(int k) const {
    if (k <= 0) return 0.0f;
    auto i = static_cast<std::size_t>(k - 1);
    return i < mCellHeighList.size() ? mCellHeighList[i] : 0.0f;
}

void UIChatList::ResetItemPosition() {
    RectTransform* content = mGroupRectTran.Get();
    if (!content) return;
    int k = 0;
    // Runs from the last child so that item 0 gets the last cell in use. With 4 cells and 2 items,
    // children 3 and 2 are hidden, child 1 shows item 0 and child 0 shows item 1.
    for (int i = mItemCount - 1; i >= 0; --i) {
        Transform* cell = content->GetChild(i);
        if (!cell) continue;
        if (i >= mMaxCount) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        if (auto* rt = dynamic_cast<RectTransform*>(cell)) rt->anchoredPosition = {0.0f, ItemY(k)};
        ShowItem(cell, i, k, false);
        ++k;
    }
}

// The scroll view ends up enabled, even if it was off before the call.
void UIChatList::ResetScroll() {
    RectTransform* content = mGroupRectTran.Get();
    if (!content) return;
    SetScrollEnabled(false);
    ResetItemPosition();
    content->anchoredPosition.y = mContentStartPosY;
    mCurrentIndex = 0;
    SetScrollEnabled(true);
}

void UIChatList::OnValueFunc(glm::vec2) {
    RectTransform* content = mGroupRectTran.Get();
    if (!content || mCellHeighList.empty()) return;
    const auto& H = mCellHeighList;
    const float y = content->anchoredPosition.y;
    const float s0 = mContentStartPosY;
    const int c = mCurrentIndex;
    const int n = content->childCount();
    // The content's y falls below s0 as older items are scrolled in. With s0 = 0 and sums 50, 130,
    // 190, item 0 has left at y = -60 and mCurrentIndex becomes 1; back at y = -40, above -50,
    // item 0 returns.
    if (c > 0 && y > s0 - H[static_cast<std::size_t>(c - 1)]) {
        // Item c - 1 has begun to come back in at the bottom: the oldest
        // cell in the pool takes it.
        mCurrentIndex = c - 1;
        Transform* cell = content->GetChild(0);
        if (!cell) return;
        cell->SetAsLastSibling();
        SetY(cell, s0 + ItemY(c - 1));
        ShowItem(cell, n - 1, c - 1, true);
    } else if (static_cast<std::size_t>(c) < H.size() && y < s0 - H[static_cast<std::size_t>(c)]) {
        // Item c has wholly left at the bottom: its cell takes the next older item.
        if (c + n >= mMaxCount) return;
        Transform* cell = content->GetChild(n - 1);
        if (!cell) return;
        // Sibling order must follow age, because the next move takes the oldest cell at child 0 or
        // the newest at child n - 1.
        cell->SetAsFirstSibling();
        SetY(cell, s0 + ItemY(c + n));
        mCurrentIndex = c + 1;
        ShowItem(cell, 0, c + n, true);
    }
}

void UIChatList::AddItemHead() {
    SetScrollEnabled(false);
    // Counted before measuring: ShowItem skips items at or past mMaxCount, so in an empty list
    // item 0 would be measured unfilled.
    ++mMaxCount;
    const float h = Measure(0);
    std::vector<float> sums;
    sums.reserve(static_cast<std::size_t>(mMaxCount));
    sums.push_back(h);
    // Every old item moves up by the new height: sums 50, 130 and a new item of 40 become 40, 90,
    // 170.
    for (float old : mCellHeighList) sums.push_back(old + h);
    sums.resize(static_cast<std::size_t>(mMaxCount), sums.back());
    mCellHeighList = std::move(sums);
    SetContentSize();
    ResetScroll();
    SetScrollEnabled(true);
}

void UIChatList::AddItemTop(int count) {
    if (count <= 0) return;
    const int old = mMaxCount;
    mCellHeighList.resize(static_cast<std::size_t>(old) + static_cast<std::size_t>(count), 0.0f);
    // Raised before the loop so that ShowItem accepts the new items. Each sum builds on the one
    // below it: after 50, 130 an item of 60 gives 190.
    mMaxCount += count;
    for (int k = old; k < mMaxCount; ++k) {
        float below = k == 0 ? 0.0f : mCellHeighList[static_cast<std::size_t>(k - 1)];
        mCellHeighList[static_cast<std::size_t>(k)] = Measure(k) + below;
    }
    SetContentSize();
}

void UIChatList::ShowItem(Transform* tran, int index, int realIndex, bool isDrag) {
    if (realIndex < mMaxCount && mOnItemShowEvent.GetListenerCount() > 0)
        mOnItemShowEvent.Invoke(mLuaTable, tran, index, realIndex, isDrag);
}

void UIChatList::SetScrollEnabled(bool enabled) const {
    if (ScrollRect* s = mScrollRect.Get()) s->SetEnabled(enabled);
}

}  // namespace gs
