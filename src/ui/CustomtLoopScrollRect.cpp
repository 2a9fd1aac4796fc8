/*
 * Runs a looping carousel of UIDragItem cells over a longer or shorter list of items. Init lays
 * out the cells and reports their first items; from then on Update drives the idle timer and the
 * snapping movement. Drags turn the ring directly through Turn, while a drag's end, PageUp and
 * PageDown first change the centre indices and then hand the remaining way to StartMove. Turn
 * shifts the cells' offsets, from which position, scale and angle are worked out anew.
 */
#include "ui/CustomtLoopScrollRect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"

namespace gs {

void CustomtLoopScrollRect::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "m_CellWidth", m_CellWidth);
    ReadField(f, "m_Scale", m_Scale);
    ReadField(f, "m_Angle", m_Angle);
    ReadField(f, "m_MoveSpeed", m_MoveSpeed);
    ReadField(f, "m_AutoScrollTime", m_AutoScrollTime);
    ReadField(f, "m_Smooth", m_Smooth);
}

void CustomtLoopScrollRect::SetLuaTable(lua::LuaRef luaTable, OnCenterItemChangeDelegate centerItemChangeEvent,
                                        OnItemChangeDelegate onItemChangeEvent, std::uint64_t centerKey,
                                        std::uint64_t itemKey) {
    m_LuaTable = std::move(luaTable);
    // Listeners added to the events by other means are dropped too, so one listener per event
    // remains.
    m_OnCenterItemChangeEvent.RemoveAllListeners();
    m_OnCenterItemChangeEvent.AddListener(std::move(centerItemChangeEvent), centerKey);
    m_OnItemChangeEvent.RemoveAllListeners();
    m_OnItemChangeEvent.AddListener(std::move(onItemChangeEvent), itemKey);
}

void CustomtLoopScrollRect::Init(lua::LuaRef luaTable, OnCenterItemChangeDelegate centerItemChangeEvent,
                                 int itemRealCount) {
    // Every index wraps at the item count.
    if (itemRealCount < 1) throw std::invalid_argument("itemRealCount must be at least 1");
    m_ItemRealCount = itemRealCount;
    // The middle item, or the left one of the two middle items: 5 items give index 2, 4 items give
    // 1. The centre cell below follows the same formula.
    m_CurrentRealIndex = itemRealCount / 2 - (itemRealCount % 2 == 0 ? 1 : 0);

    m_DragView = gameObject()->GetComponentInChildren<UIDragView>();
    if (UIDragView* view = m_DragView.Get()) view->SetScrollView(this);

    m_DrageItems.clear();
    for (UIDragItem* item : gameObject()->GetComponentsInChildren<UIDragItem>()) m_DrageItems.emplace_back(item);
    // A first Init that finds no cells leaves m_IsInitDone false, so Update stays idle, and
    // HasCells turns away drag moves and page requests.
    if (m_DrageItems.empty()) return;

    const int n = static_cast<int>(m_DrageItems.size());
    m_ItemCount = n;
    m_CenterIndex = n / 2 - (n % 2 == 0 ? 1 : 0);
    m_Factor = 1.0f / static_cast<float>(n);
    m_TotalWidth = m_CellWidth * static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        if (UIDragItem* cell = m_DrageItems[static_cast<std::size_t>(i)].Get())
            cell->m_CenterOffsetX = m_Factor * static_cast<float>(i - m_CenterIndex);
    // The window reaches half a cell beyond the outermost cells. 5 cells give -0.5 to 0.5; 4
    // cells, with the centre at index 1, give -0.375 to 0.625.
    m_LeftPos = m_Factor * static_cast<float>(-m_CenterIndex) - 0.5f * m_Factor;
    m_RightPos = m_Factor * static_cast<float>(n - 1 - m_CenterIndex) + 0.5f * m_Factor;
    // Direction 0 places the cells without handing out new items, as their item indices are set
    // further down.
    SetPosition(0);
    SetScale();
    SetAngleZ();
    m_CurrentCenterIndex = m_CenterIndex;

    // The stored listeners hear of the centre first, then the callback passed in; one given both
    // here and to SetLuaTable is called twice.
    OnCenterItemChanged();
    if (centerItemChangeEvent) centerItemChangeEvent(luaTable, m_CurrentRealIndex);
    for (int i = 0; i < n; ++i) {
        UIDragItem* cell = m_DrageItems[static_cast<std::size_t>(i)].Get();
        if (!cell) continue;
        // No wrapping here: with fewer items than cells the outer ones get
        // indices below 0 or past the last item.
        cell->m_RealIndex = i + m_CurrentRealIndex - m_CenterIndex;
        // With 5 cells and 10 items the centre item is 4, so the cells start with items 2 to 6.
        OnItemChange(cell->transform(), cell->m_RealIndex);
    }
    m_IsInitDone = true;
}

// With a window of -0.5 to 0.5, -1.7 first gains 1 to become -0.7, still outside, then gains 1
// more and settles at 0.3; 0.7 has no whole part to take off and becomes -0.3.
float CustomtLoopScrollRect::GetAbsPosition(float x) const {
    // Whole units off until x is in the window; a bounded number of rounds
    // (each takes the whole part off), so a value that cannot settle (not
    // finite) comes back as it is.
    for (int round = 0; round < 64; ++round) {
        if (x < m_LeftPos) {
            float a = std::abs(std::ceil(x));
            if (a > 0.0f) x += a;
            if (x < m_LeftPos) {
                x += 1.0f;
                continue;
            }
            return x;
        }
        if (x > m_RightPos) {
            float a = std::abs(std::floor(x));
            if (a > 0.0f) x -= a;
            if (x > m_RightPos) {
                x -= 1.0f;
                continue;
            }
            return x;
        }
        return x;
    }
    return x;
}

float CustomtLoopScrollRect::GetAbsScale(float x) const {
    float p = GetAbsPosition(x);
    // Full size at the centre, m_Scale one cell out, and the same loss again for each further
    // cell, down to 0.3. With m_Scale 0.8 a cell two places out gets 0.6.
    return std::clamp(1.0f - std::abs(p) * (1.0f - m_Scale) / std::abs(m_Factor), 0.3f, 1.0f);
}

// The tilt grows by m_Angle per cell, negative to the right of the centre and positive to the
// left; unlike the scale it has no limit.
float CustomtLoopScrollRect::GetAbsAngleZ(float x) const { return GetAbsPosition(x) * (-m_Angle / std::abs(m_Factor)); }

void CustomtLoopScrollRect::SetPosition(int dir) {
    const int n = m_ItemCount;
    const int m = m_ItemRealCount;
    for (auto& ref : m_DrageItems) {
        UIDragItem* cell = ref.Get();
        if (!cell) continue;
        const float x = GetAbsPosition(cell->m_CenterOffsetX) * m_TotalWidth;
        const float current = cell->Position().x;
        // While the ring turns left a cell's x should fall, so a rise over its current position
        // means that it wrapped round. With 5 cells and 10 items, a cell showing item 2 then takes
        // item 7.
        if (dir == -1 && x > current) {
            // Out at the left end, in at the right: N items further on.
            cell->m_RealIndex = (cell->m_RealIndex + n) % m;
            OnItemChange(cell->transform(), cell->m_RealIndex);
        } else if (dir == 1 && x < current) {
            // The mirror case: with 5 cells and 10 items, item 2 becomes -3 and wraps to 7.
            cell->m_RealIndex -= n;
            if (cell->m_RealIndex < 0) cell->m_RealIndex += m;
            OnItemChange(cell->transform(), cell->m_RealIndex);
        }
        // Written after the tests above, which need the cell's previous position.
        cell->SetPosion({x, 0.0f});
    }
}

void CustomtLoopScrollRect::SetScale() {
    for (auto& ref : m_DrageItems)
        if (UIDragItem* cell = ref.Get()) cell->SetScale(GetAbsScale(cell->m_CenterOffsetX));
}

void CustomtLoopScrollRect::SetAngleZ() {
    for (auto& ref : m_DrageItems)
        if (UIDragItem* cell = ref.Get()) cell->SetAngleZ(GetAbsAngleZ(cell->m_CenterOffsetX));
}

void CustomtLoopScrollRect::Turn(float amount) {
    for (auto& ref : m_DrageItems)
        if (UIDragItem* cell = ref.Get()) cell->m_CenterOffsetX += amount;
    // Position goes by the sign of the turn, as SetPosition needs the direction to tell a wrapped
    // cell from a moved one.
    SetPosition(amount < 0.0f ? -1 : 1);
    SetScale();
    SetAngleZ();
}

void CustomtLoopScrollRect::OnBeginDrag(glm::vec2) {
    if (m_IsMoving) return;
    // Update starts no idle advance while this is set; OnEndDrag has to clear it, directly or
    // through StartMove.
    m_IsDraging = true;
    m_ChangeDelta = 0.0f;
}

void CustomtLoopScrollRect::OnDrag(glm::vec2 delta) {
    if (!HasCells() || m_IsMoving) return;
    if (delta.x != 0.0f) {
        // A zero would divide by zero below. m_Smooth is the number of pixels for one whole ring:
        // at 1000, a drag of 200 pixels turns it by 0.2, one cell of five.
        if (m_Smooth == 0) m_Smooth = 1;
        const float d = delta.x / static_cast<float>(m_Smooth);
        // This sum has to match what Turn was given, since OnEndDrag works out the rest of the way
        // from it.
        m_ChangeDelta += d;
        Turn(d);
    }
    m_Timer = 0.0f;
}

void CustomtLoopScrollRect::OnEndDrag(glm::vec2) {
    if (!HasCells() || m_IsMoving) return;
    if (m_ChangeDelta == 0.0f) {
        // Nothing moved: the drag is over all the same, or the idle
        // advance would wait for ever.
        m_IsDraging = false;
        return;
    }
    const int n = m_ItemCount;
    const int m = m_ItemRealCount;
    const float f = m_Factor;
    const float d = m_ChangeDelta;
    // b is the number of whole cells already passed and a the cell to stop at. With f = 0.2 and d
    // = 0.25, b is 1, a is 2 and the target is 0.2 - 0.05 = 0.15, which brings the total to 0.4,
    // two cells. A drag of -0.25 gives -0.15.
    const float b = std::floor(std::abs(d) / f);
    const int a = static_cast<int>(b) + 1;
    float target;
    if (d > 0.0f) {
        target = f - (d - f * b);
        // The remainder keeps the result above -n, so adding n once is enough; the same holds for
        // the item index and m.
        m_CurrentCenterIndex -= a % n;
        if (m_CurrentCenterIndex < 0) m_CurrentCenterIndex += n;
        m_CurrentRealIndex -= a % m;
        if (m_CurrentRealIndex < 0) m_CurrentRealIndex += m;
    } else {
        target = -(f + (d + f * b));
        m_CurrentCenterIndex = (m_CurrentCenterIndex + a) % n;
        m_CurrentRealIndex = (m_CurrentRealIndex + a) % m;
    }
    StartMove(target);
    m_ChangeDelta = 0.0f;
}

void CustomtLoopScrollRect::PageDown() {
    if (!HasCells() || m_IsMoving) return;
    m_CurrentCenterIndex = (m_CurrentCenterIndex + 1) % m_ItemCount;
    m_CurrentRealIndex = (m_CurrentRealIndex + 1) % m_ItemRealCount;
    // A negative offset moves the cells left, bringing the next item to the centre.
    StartMove(-m_Factor);
}

void CustomtLoopScrollRect::PageUp() {
    if (!HasCells() || m_IsMoving) return;
    if (--m_CurrentCenterIndex < 0) m_CurrentCenterIndex += m_ItemCount;
    if (--m_CurrentRealIndex < 0) m_CurrentRealIndex += m_ItemRealCount;
    StartMove(m_Factor);
}

// Callers change the centre indices first, as the report at the end of the movement reads them.
// m_StartTime is the movement's progress from 0 to 1, not a clock time.
void CustomtLoopScrollRect::StartMove(float targetOffset) {
    m_TargetOffsetX = targetOffset;
    m_IsDraging = false;
    m_IsStopMove = false;
    m_StartTime = 0.0f;
    m_IsMoving = true;
}

void CustomtLoopScrollRect::Update() {
    if (!m_IsInitDone) return;
    const float dt = Time::deltaTime();
    if (m_IsStopMove) {
        if (m_IsDraging) return;
        m_Timer += dt;
        if (m_Timer >= m_AutoScrollTime) {
            // PageDown clears m_IsStopMove, so the test below lets the movement start in this same
            // frame.
            PageDown();
            m_Timer = 0.0f;
        }
    }
    if (m_IsDraging || m_IsStopMove) return;
    // Each frame covers a growing share of what is left: the movement eases
    // out and ends after at most 1 / m_MoveSpeed seconds.
    const float t = m_StartTime + dt * m_MoveSpeed;
    m_StartTime = t;
    // With a target of 0.2, m_MoveSpeed 5 and frames of 0.05 s, t runs 0.25, 0.5, 0.75, 1 and the
    // steps are 0.05, 0.075, 0.05625 and 0.01875. The last share is all that is left, so the steps
    // add up to the target.
    const float step = m_TargetOffsetX * std::clamp(t, 0.0f, 1.0f);
    m_TargetOffsetX -= step;
    Turn(step);
    if (t >= 1.0f || m_TargetOffsetX == 0.0f) {
        m_IsStopMove = true;
        m_IsMoving = false;
        // The moving state has ended before the report, so a listener can call PageUp or PageDown
        // from inside it.
        OnCenterItemChanged();
    }
}

void CustomtLoopScrollRect::OnCenterItemChanged() {
    if (m_OnCenterItemChangeEvent.GetListenerCount() > 0) m_OnCenterItemChangeEvent.Invoke(m_LuaTable, m_CurrentRealIndex);
}

// Called for the first fill in Init and whenever SetPosition gives a wrapped cell a new item.
void CustomtLoopScrollRect::OnItemChange(Transform* tran, int realIndex) {
    if (m_OnItemChangeEvent.GetListenerCount() > 0) m_OnItemChangeEvent.Invoke(m_LuaTable, tran, realIndex);
}

}  // namespace gs
