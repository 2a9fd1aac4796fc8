/*
 * Shows a long list or grid of equally sized items through a pool one row larger than the viewport
 * needs. The first SetMaxCount runs Init, which measures the viewport, places the cells and
 * listens to the scroll view; later calls run Reset with the same measurements. OnValueFunc then
 * moves at most one row per notification between the ends of the pool, with m_CurrentRaw as the
 * pool's top row. The cells must already be children of the content, and SetLuaTable must come
 * first, or the first fill reaches no callback.
 */
#include "ui/UIWrapContent.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

namespace {
using Axis = RectTransform::Axis;

// Rows of `count` items, c to a row.
int RowsOf(int count, int c) { return count / c + (count % c != 0 ? 1 : 0); }
}  // namespace

void UIWrapContent::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    // Both limits protect divisions: the viewport height is divided by m_ItemHeigh, and item
    // numbers by m_OneRowCount.
    if (ReadField(f, "m_ItemHeigh", m_ItemHeigh) && !(m_ItemHeigh > 0.0f))
        throw SceneDocumentError("field 'm_ItemHeigh' must be above 0");
    ReadField(f, "m_ItemWidth", m_ItemWidth);
    if (ReadField(f, "m_OneRowCount", m_OneRowCount) && m_OneRowCount < 1)
        throw SceneDocumentError("field 'm_OneRowCount' must be at least 1");
}

int UIWrapContent::GetNeedCeilCount() const {
    auto* scroll = gameObject()->GetComponent<ScrollRect>();
    RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!view) return 0;
    // The height is rounded up to whole rows, and one spare row covers the rows cut off at top and
    // bottom. A 500 high view with 100 high items, 2 to a row, needs (5 + 1) * 2 = 12 cells.
    int rows = static_cast<int>(std::ceil(view->rect().w / m_ItemHeigh));
    return (rows + 1) * m_OneRowCount;
}

void UIWrapContent::SetLuaTable(lua::LuaRef luaTable, OnItemShowDelegate onItemSowEvent, std::uint64_t key) {
    m_LuaTable = std::move(luaTable);
    // One callback at a time: the new one replaces whatever was set before.
    m_OnItemSowEvent.RemoveAllListeners();
    m_OnItemSowEvent.AddListener(std::move(onItemSowEvent), key);
}

void UIWrapContent::SetMaxCount(int maxCount) {
    if (maxCount < 0) throw std::invalid_argument("maxCount must not be negative");
    m_MaxCount = maxCount;
    m_MaxRow = RowsOf(m_MaxCount, m_OneRowCount);
    if (m_HasInit) {
        Reset();
    } else {
        // Set before Init, so that a cell callback which calls SetMaxCount again gets a Reset and
        // not a second Init.
        m_HasInit = true;
        Init();
    }
}

void UIWrapContent::ResetPosition() { Reset(); }

void UIWrapContent::ResetPosition(int index) {
    if (index < 0) throw std::invalid_argument("index must not be negative");
    ResetToIndex(index);
}

void UIWrapContent::Init() {
    m_MaxRow = RowsOf(m_MaxCount, m_OneRowCount);
    ScrollRect* scroll = gameObject()->GetComponent<ScrollRect>();
    m_ScrollRect = scroll;
    m_GroupRectTran = scroll ? scroll->content() : nullptr;
    RectTransform* content = m_GroupRectTran.Get();
    if (!content) return;
    glm::vec4 view = scroll->viewRect()->rect();
    m_ScrollViewSize = {view.z, view.w};
    const int rows = static_cast<int>(std::ceil(m_ScrollViewSize.y / m_ItemHeigh));
    m_ShowItemCount = rows * m_OneRowCount;
    // The same number as GetNeedCeilCount gives. It is a multiple of m_OneRowCount, which the row
    // arithmetic in OnValueFunc relies on.
    m_ItemCount = m_OneRowCount + rows * m_OneRowCount;
    ResetItemState();
    // The rest position is recorded once, before any scrolling is heard; Reset returns to it and
    // OnValueFunc measures from it.
    m_ContentStartPos = content->anchoredPosition;
    SetContentSize(Axis::Vertical, m_MaxRow);
    ResetItemPosition();
    m_CurrentRaw = 0;
    // A new notification: whatever listened before is dropped.
    scroll = m_ScrollRect.Get();  // the cells' callbacks may have destroyed it
    if (!scroll) return;
    scroll->SetOnValueChanged(std::make_shared<ScrollRect::ScrollRectEvent>());
    scroll->onValueChanged().AddListener([self = Handle<UIWrapContent>(this)](glm::vec2 v) {
        if (UIWrapContent* w = self.Get()) w->OnValueFunc(v);
    });
}

// Uses the m_MaxRow that SetMaxCount has just updated, and leaves the scroll view enabled whatever
// its state was before.
void UIWrapContent::Reset() {
    RectTransform* content = m_GroupRectTran.Get();
    if (!content) return;
    SetScrollEnabled(false);
    ResetItemState();
    SetContentSize(Axis::Vertical, m_MaxRow);
    content->anchoredPosition = m_ContentStartPos;
    ResetItemPosition();
    m_CurrentRaw = 0;
    SetScrollEnabled(true);
}

void UIWrapContent::ResetItemState() {
    RectTransform* content = m_GroupRectTran.Get();
    if (!content) return;
    // A list shorter than the pool hides its surplus cells: with 12 cells and 7 items, children 7
    // to 11 go inactive.
    for (int i = 0; i < m_ItemCount; ++i)
        if (Transform* cell = content->GetChild(i)) cell->gameObject()->SetActive(i < m_MaxCount);
}

void UIWrapContent::SetContentSize(Axis axis, int count) {
    RectTransform* content = m_GroupRectTran.Get();
    if (axis != Axis::Vertical || !content) return;
    m_ContentSize = {content->rect().z, m_ItemHeigh * static_cast<float>(count)};
    content->SetSizeWithCurrentAnchors(Axis::Vertical, m_ContentSize.y);
}

void UIWrapContent::ResetItemPosition() {
    RectTransform* content = m_GroupRectTran.Get();
    if (!content) return;
    for (int i = 0; i < m_ItemCount; ++i) {
        Transform* cell = content->GetChild(i);
        if (!cell) continue;
        Place(cell, ItemPosition(i));
        if (i < m_MaxCount) ShowItem(cell, i, i);
    }
}

void UIWrapContent::OnValueFunc(glm::vec2) {
    if (m_ShowItemCount >= m_MaxCount) return;  // everything fits
    RectTransform* content = m_GroupRectTran.Get();
    if (!content) return;
    const int c = m_OneRowCount;
    const float h = m_ItemHeigh;
    const float y = content->anchoredPosition.y;
    const float s0 = m_ContentStartPos.y;
    // The content's y grows as the user scrolls down. With s0 = 0 and h = 100, row 0 has left once
    // y is above 100.
    if (y > s0 + h * static_cast<float>(m_CurrentRaw + 1)) {
        // Row m_CurrentRaw has left at the top: it becomes the row below the pool.
        if (m_CurrentRaw >= m_MaxRow) {
            m_CurrentRaw = m_MaxRow - 1;
            return;
        }
        for (int i = 0; i < c; ++i) {
            Transform* cell = content->GetChild(0);
            if (!cell) return;
            cell->SetAsLastSibling();
            // With 12 cells, 2 to a row, the pool holds rows 0 to 5, so row 0's cells go to y =
            // -600 as items 12 and 13. Of 13 items, number 13 does not exist and its cell is
            // hidden.
            Place(cell, {ColumnX(i), -h * static_cast<float>(m_CurrentRaw + m_ItemCount / c)});
            const int k = i + m_ItemCount + c * m_CurrentRaw;
            if (k < m_MaxCount) {
                cell->gameObject()->SetActive(true);
                ShowItem(cell, content->childCount() - 1, k);
            } else {
                cell->gameObject()->SetActive(false);
            }
        }
        ++m_CurrentRaw;
    } else if (y < s0 + h * static_cast<float>(m_CurrentRaw)) {
        // Row m_CurrentRaw - 1 is coming back in at the top.
        if (m_CurrentRaw <= 0) {
            m_CurrentRaw = 0;
            return;
        }
        for (int i = 0; i < c; ++i) {
            Transform* cell = content->GetChild(content->childCount() - 1);
            if (!cell) return;
            // The cell may have been hidden past the end of the list, so it is switched on again.
            cell->gameObject()->SetActive(true);
            cell->SetAsFirstSibling();
            // This is -h times row m_CurrentRaw - 1: when row 1 is on top, row 0 returns at y = 0.
            // The column comes from ColumnX, not from sibling order, which runs backwards within a
            // row inserted this way.
            Place(cell, {ColumnX(i), h * static_cast<float>(1 - m_CurrentRaw)});
            ShowItem(cell, 0, i + c * (m_CurrentRaw - 1));
        }
        --m_CurrentRaw;
    }
}

void UIWrapContent::ResetToIndex(int index) {
    RectTransform* content = m_GroupRectTran.Get();
    if (!content) return;
    SetScrollEnabled(false);
    ResetItemState();
    // The item count here, not the row count: with one cell per row the same.
    SetContentSize(Axis::Vertical, m_MaxCount);
    // With one cell per row, index 3, h = 100 and a rest y of 0, the content moves to 300, which
    // brings item 3, placed at -300, to where item 0 rests.
    content->anchoredPosition = {m_ContentStartPos.x, m_ContentStartPos.y + m_ItemHeigh * static_cast<float>(index)};
    for (int i = 0; i < m_ItemCount; ++i) {
        Transform* cell = content->GetChild(i);
        if (!cell) continue;
        const int k = index + i;
        Place(cell, ItemPosition(k));
        ShowItem(cell, i, k);
    }
    m_CurrentRaw = RowsOf(index, m_OneRowCount);
    SetScrollEnabled(true);
}

// Items past the end are skipped here, so callers may pass them.
void UIWrapContent::ShowItem(Transform* tran, int index, int realIndex) {
    if (realIndex < m_MaxCount && m_OnItemSowEvent.GetListenerCount() > 0)
        m_OnItemSowEvent.Invoke(m_LuaTable, tran, index, realIndex);
}

float UIWrapContent::ColumnX(int column) const {
    const float w = m_ItemWidth;
    // Columns are centred on x = 0: a width of 100 with 3 columns gives -100, 0 and 100, and with
    // 2 columns -50 and 50.
    return w * static_cast<float>(column) - (w * static_cast<float>(m_OneRowCount) * 0.5f - w * 0.5f);
}

glm::vec2 UIWrapContent::ItemPosition(int k) const {
    // Rows run downwards from y = 0. With 3 to a row, item 7 is in column 1 of row 2, at y = -2 *
    // m_ItemHeigh.
    return {ColumnX(k % m_OneRowCount), -m_ItemHeigh * static_cast<float>(k / m_OneRowCount)};
}

void UIWrapContent::Place(Transform* cell, glm::vec2 position) const {
    if (auto* rt = dynamic_cast<RectTransform*>(cell)) rt->anchoredPosition = position;
}

void UIWrapContent::SetScrollEnabled(bool enabled) const {
    if (ScrollRect* s = m_ScrollRect.Get()) s->SetEnabled(enabled);
}

}  // namespace gs
