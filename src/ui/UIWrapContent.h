#pragma once
// A long vertical list or grid of data items shown through a small, fixed
// pool of cells: the children of the content of the scroll view on the same
// object. When a whole row of cells has scrolled out at the top it moves to
// the bottom of the pool and is filled for the row coming in (and back when
// scrolling back). The widget never makes or destroys cells and knows
// nothing of the data: it calls the show callback for each cell that must
// show an item, and the script fills it.
//
// Geometry: item k sits in column k mod c and row k / c (c = m_OneRowCount),
// at x = w (k mod c) - (w c / 2 - w / 2), y = -h (k / c) in the content; the
// content's y grows as the list scrolls towards later rows. The pool holds
// R + 1 rows, R = ceil(viewport height / h), measured once by the first
// SetMaxCount. A row recycles only once it has wholly left the viewport,
// and comes back as soon as any of it re-enters; at most one row moves per
// notification of the scroll view, so a fling over several rows in one frame
// is caught up over the following frames. Scrolling allocates nothing.
#include <glm/glm.hpp>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/uikit/ScrollRect.h"
#include "scripting/lua/LuaRef.h"
#include "engine/core/Handle.h"

namespace gs {

class UIWrapContent : public Component {
public:
    // (luaTable, cell, index: the cell's place in the pool, realIndex: the item to show).
    using OnItemShowDelegate = std::function<void(const lua::LuaRef& luaTable, Transform* tran, int index, int realIndex)>;
    using OnItemShowEvent = UIEvent<const lua::LuaRef&, Transform*, int, int>;

    static constexpr std::string_view kTypeName = "UIWrapContent";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: m_ItemHeigh, m_ItemWidth (above 0), m_OneRowCount (at least 1).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float m_ItemHeigh = 100.0f;
    float m_ItemWidth = 100.0f;
    int m_MaxCount = 0;
    int m_OneRowCount = 1;
    Handle<ScrollRect> m_ScrollRect;
    Handle<RectTransform> m_GroupRectTran;
    glm::vec2 m_ScrollViewSize{0.0f};
    int m_ShowItemCount = 0;
    int m_ItemCount = 0;
    glm::vec2 m_ContentStartPos{0.0f};
    glm::vec2 m_ContentSize{0.0f};
    int m_CurrentRaw = 0;
    OnItemShowEvent m_OnItemSowEvent;
    bool m_HasInit = false;
    int m_MaxRow = 0;
    lua::LuaRef m_LuaTable;

    // The cells the script must make under the content before the first
    // SetMaxCount: (ceil(viewport height / m_ItemHeigh) + 1) * m_OneRowCount;
    // 0 without a scroll view.
    int GetNeedCeilCount() const;
    // Replaces the table and the show callback.
    // `key` names the callback for removal (UIEvent::RemoveListener).
    void SetLuaTable(lua::LuaRef luaTable, OnItemShowDelegate onItemSowEvent, std::uint64_t key = 0);
    // The first call measures the viewport and fills the pool; later ones
    // refill it from the top. Throws std::invalid_argument for a negative count.
    void SetMaxCount(int maxCount);
    // Back to the top, refilled.
    void ResetPosition();
    // Item `index` at the top of the viewport (with one cell per row), the
    // pool filled from it. Throws std::invalid_argument for a negative index.
    void ResetPosition(int index);

    // The scroll view's position-changed listener (the value is not used).
    void OnValueFunc(glm::vec2 delta);

private:
    void Init();
    void Reset();
    void ResetItemState();
    void SetContentSize(RectTransform::Axis axis, int count);
    void ResetItemPosition();
    void ResetToIndex(int index);
    void ShowItem(Transform* tran, int index, int realIndex);
    glm::vec2 ItemPosition(int k) const;
    float ColumnX(int column) const;
    void Place(Transform* cell, glm::vec2 position) const;
    void SetScrollEnabled(bool enabled) const;
};

}  // namespace gs
