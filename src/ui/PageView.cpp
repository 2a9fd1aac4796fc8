/*
 * Turns the end of a drag into an eased move to a page position. OnUIEvent passes drag events on:
 * OnBeginDrag notes the starting position and holds Update off, and OnEndDrag compares the release
 * point with it, picks a page from posList, reports it and sets the target. Update then moves the
 * scroll view each frame until stopMove is set. Awake has to run before any drag, because
 * OnEndDrag indexes posList.
 */
#include "ui/PageView.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"

namespace gs {

void PageView::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "smooting", smooting);
    ReadField(f, "sensitivity", sensitivity);
    ReadField(f, "width", width);
}

void PageView::Awake() {
    rect = gameObject()->GetComponent<ScrollRect>();
    posList.assign(1, 0.0f);
    ScrollRect* view = rect.Get();
    RectTransform* content = view ? view->content() : nullptr;
    if (content) {
        const float contentWidth = content->rect().z;
        const int pages = content->childCount();
        // Only the inner pages are computed; the ends are fixed at 0 and 1. With width 750 and
        // four pages in a content 3000 wide, the inner positions are 750 / 2250 = 0.333 and 1500 /
        // 2250 = 0.667.
        for (int i = 1; i < pages - 1; ++i) posList.push_back(width * static_cast<float>(i) / (contentWidth - width));
    }
    posList.push_back(1.0f);
}

float PageView::Position() const {
    ScrollRect* s = rect.Get();
    return s ? s->horizontalNormalizedPosition() : 0.0f;
}

void PageView::SetLuaTable(lua::LuaRef luaTable, OnPageChangedDelegate pageChange, std::uint64_t key) {
    m_LuaTable = std::move(luaTable);
    // Clearing first leaves the new callback as the sole listener, so setting a table again does
    // not report pages twice.
    OnPageChanged.RemoveAllListeners();
    OnPageChanged.AddListener(std::move(pageChange), key);
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex) return;
    // Stored before the callback runs, so a listener that asks for the same page again returns at
    // once instead of recursing.
    currentPageIndex = index;
    OnPageChanged.Invoke(m_LuaTable, index);
}

void PageView::pageTo(int index) {
    if (index < 0 || index >= static_cast<int>(posList.size())) {
        Console::Write(ConsoleChannel::Warning, "页码不存在");
        return;
    }
    if (ScrollRect* s = rect.Get()) s->SetHorizontalNormalizedPosition(posList[static_cast<std::size_t>(index)]);
    SetPageIndex(index);
}

void PageView::SetPageViewState(bool isEnable) {
    enablePageView = isEnable;
    if (ScrollRect* s = rect.Get()) s->SetEnabled(isEnable);
}

void PageView::OnBeginDrag() {
    if (!enablePageView) return;
    isDrag = true;
    startDragHorizontal = Position();
}

void PageView::OnEndDrag() {
    if (!enablePageView) return;
    const float p = Position();
    const int last = static_cast<int>(posList.size()) - 1;
    int page = 0;
    if (p - startDragHorizontal > 0.0f) {
        if (p > 1.0f) return;  // pulled past the end: the scroll view brings it back
        // The first page beyond where the content was let go; at the right
        // end exactly there is none beyond, and the last page is the one.
        auto it = std::find_if(posList.begin(), posList.end(), [p](float x) { return x > p; });
        page = it != posList.end() ? static_cast<int>(it - posList.begin()) : last;
    } else {
        // Searches from the right for the nearest page strictly before the release point: with
        // pages at 0, 0.333, 0.667 and 1, letting go at 0.5 gives page 1. If none lies before it,
        // page stays 0.
        for (int i = last; i >= 0; --i) {
            if (posList[static_cast<std::size_t>(i)] < p) {
                page = i;
                break;
            }
        }
    }
    // Listeners hear of the page on release, before the content has arrived there.
    SetPageIndex(page);
    targethorizontal = posList[static_cast<std::size_t>(page)];
    isDrag = false;
    startTime = 0.0f;
    stopMove = false;
}

void PageView::Update() {
    if (isDrag || stopMove) return;
    startTime += Time::deltaTime();
    const float t = startTime * smooting;
    const float p = Position();
    // Each step starts from the current position with a growing share of the remaining distance.
    // At t = 1 the share is whole and the content lands exactly on the target, 0.25 seconds after
    // release when smooting is 4.
    if (ScrollRect* s = rect.Get()) s->SetHorizontalNormalizedPosition(p + (targethorizontal - p) * std::clamp(t, 0.0f, 1.0f));
    if (t >= 1.0f) stopMove = true;
}

bool PageView::HandlesEvent(EventTriggerType kind) const {
    return kind == EventTriggerType::BeginDrag || kind == EventTriggerType::Drag || kind == EventTriggerType::EndDrag;
}

void PageView::OnUIEvent(EventTriggerType kind, PointerEventData&) {
    if (kind == EventTriggerType::BeginDrag)
        OnBeginDrag();
    else if (kind == EventTriggerType::EndDrag)
        OnEndDrag();
    else
        OnDrag();
}

}  // namespace gs
