#pragma once
// Pages of a horizontal scroll view (one child of the content per page):
// after every swipe the content eases to the next page boundary in the
// swipe's direction, and page changes are reported to the callback.
//
// Page positions are normalised horizontal positions of the scroll view,
// fixed at creation: 0, then width * i / (content width - width) for the
// pages between, then 1 (so at least two, whatever the page count). Any
// swipe, however short, goes at least one page in its direction; a swipe
// released past the right end is left to the scroll view. A forward swipe
// released exactly at the right end goes to the last page.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/uikit/ScrollRect.h"
#include "scripting/lua/LuaRef.h"
#include "engine/core/Handle.h"

namespace gs {

class PageView : public Component, public UIEventHandler {
public:
    using OnPageChangedDelegate = std::function<void(const lua::LuaRef& luaTable, int page)>;
    using OnPageChangedEvent = UIEvent<const lua::LuaRef&, int>;

    static constexpr std::string_view kTypeName = "PageView";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: smooting, sensitivity, width.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Finds the scroll view and computes the page positions.
    void Awake() override;
    // The snap movement.
    void Update() override;

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnUIEvent(EventTriggerType kind, PointerEventData& data) override;

    Handle<ScrollRect> rect;
    float targethorizontal = 0.0f;
    bool isDrag = false;
    std::vector<float> posList;
    int currentPageIndex = -1;
    OnPageChangedEvent OnPageChanged;
    lua::LuaRef m_LuaTable;
    bool stopMove = true;
    float smooting = 4.0f;
    float sensitivity = 0.0f;
    float width = 750.0f;
    float startTime = 0.0f;
    bool enablePageView = true;
    float startDragHorizontal = 0.0f;

    // `key` names the callback for removal (UIEvent::RemoveListener).
    void SetLuaTable(lua::LuaRef luaTable, OnPageChangedDelegate pageChange, std::uint64_t key = 0);
    // Jumps to page `index` at once (a running snap keeps its own target);
    // an index with no page logs the warning "页码不存在" and changes nothing.
    void pageTo(int index);
    // Reports `index` when it is not the current page; nothing moves.
    void SetPageIndex(int index);
    // Paging and scrolling on or off together.
    void SetPageViewState(bool isEnable);
    void OnBeginDrag();
    void OnDrag() {}
    void OnEndDrag();

private:
    float Position() const;
};

}  // namespace gs
