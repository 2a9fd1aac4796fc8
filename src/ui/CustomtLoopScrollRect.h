#pragma once
// A horizontal carousel looping over M data items with a fixed ring of N
// cells (the UIDragItems below this object, in tree order). The cell at the
// centre is full size and upright; those further out shrink and tilt. A drag
// (through the UIDragView below) turns the ring; on release it always goes
// on to a whole cell further in the drag's direction. Left alone it advances
// one item every m_AutoScrollTime seconds of idle time.
//
// Ring units: the whole ring is 1, one cell f = 1 / N. Each cell has an
// offset from the centre; offsets only change by the same amount for every
// cell, and are brought into the visible window [m_LeftPos, m_RightPos]
// (one unit wide) by whole units when used. A cell that leaves one end of
// the window re-enters at the other and is told its new item (N further on,
// wrapping at M). The centre cell is C = N / 2, minus 1 for an even N.
//
// States: inert until Init; idle (m_IsStopMove) -> dragging (idle still set,
// so the idle timer waits) -> moving (a snap after a drag, PageUp, PageDown
// or the idle advance; drags and page requests are ignored meanwhile) ->
// idle, with the centre reported. The centre indices change when a movement
// starts, so the report names the item the ring comes to rest on. A drag
// that ends without having moved the ring ends the dragging state too.
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "scripting/lua/LuaRef.h"
#include "ui/UIDragItem.h"
#include "ui/UIDragView.h"
#include "engine/core/Handle.h"

namespace gs {

class CustomtLoopScrollRect : public Component {
public:
    using OnCenterItemChangeDelegate = std::function<void(const lua::LuaRef& luaTable, int centerIndex)>;
    using OnItemChangeDelegate = std::function<void(const lua::LuaRef& luaTable, Transform* tran, int realIndex)>;
    using OnCenterItemChangeEvent = UIEvent<const lua::LuaRef&, int>;
    using OnItemChangeEvent = UIEvent<const lua::LuaRef&, Transform*, int>;

    static constexpr std::string_view kTypeName = "CustomtLoopScrollRect";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: m_CellWidth, m_Scale, m_Angle, m_MoveSpeed, m_AutoScrollTime, m_Smooth.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Update() override;

    std::vector<Handle<UIDragItem>> m_DrageItems;
    float m_CellWidth = 200.0f;
    float m_Scale = 0.8f;
    float m_Angle = 10.0f;
    int m_CenterIndex = 0;
    int m_ItemCount = 0;
    float m_Factor = 0.0f;
    float m_TotalWidth = 0.0f;
    Handle<UIDragView> m_DragView;
    bool m_IsDraging = false;
    bool m_IsStopMove = true;
    bool m_IsMoving = false;
    float m_StartTime = 0.0f;
    float m_MoveSpeed = 5.0f;
    float m_TargetOffsetX = 0.0f;
    float m_LeftPos = 0.0f;
    float m_RightPos = 0.0f;
    float m_ChangeDelta = 0.0f;
    int m_CurrentCenterIndex = 0;
    OnCenterItemChangeEvent m_OnCenterItemChangeEvent;
    OnItemChangeEvent m_OnItemChangeEvent;
    lua::LuaRef m_LuaTable;
    float m_Timer = 0.0f;
    float m_AutoScrollTime = 3.0f;
    int m_Smooth = 1000;
    bool m_IsInitDone = false;
    int m_ItemRealCount = 0;
    int m_CurrentRealIndex = 0;

    // Stores the table and both callbacks (before Init, which fills the
    // cells); the keys name them for removal (UIEvent::RemoveListener).
    void SetLuaTable(lua::LuaRef luaTable, OnCenterItemChangeDelegate centerItemChangeEvent,
                     OnItemChangeDelegate onItemChangeEvent, std::uint64_t centerKey = 0, std::uint64_t itemKey = 0);
    // Builds the ring over `itemRealCount` items; `luaTable` and
    // `centerItemChangeEvent` get one centre report and are not kept.
    // Throws std::invalid_argument for fewer than one item.
    void Init(lua::LuaRef luaTable, OnCenterItemChangeDelegate centerItemChangeEvent, int itemRealCount);
    void PageUp();
    void PageDown();
    // The drag, in screen pixels (normally from the UIDragView).
    void OnBeginDrag(glm::vec2 delta);
    void OnDrag(glm::vec2 delta);
    void OnEndDrag(glm::vec2 delta);

    // An offset brought into the window by whole units.
    float GetAbsPosition(float x) const;
    float GetAbsScale(float x) const;
    float GetAbsAngleZ(float x) const;

private:
    bool HasCells() const { return !m_DrageItems.empty(); }
    void SetPosition(int dir);
    void SetScale();
    void SetAngleZ();
    // Adds `amount` to every cell's offset.
    void Turn(float amount);
    void StartMove(float targetOffset);
    void OnCenterItemChanged();
    void OnItemChange(Transform* tran, int realIndex);
};

}  // namespace gs
