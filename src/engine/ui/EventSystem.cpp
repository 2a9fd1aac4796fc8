/*
 * Turns pointer positions into UI events by raycasting, finding the nearest object that takes each
 * kind, and calling its components. PointerDown, PointerMove and PointerUp share one press state,
 * and all go through Move, which updates hover before any drag. Handlers run in the middle of
 * these steps and may change anything, so objects still needed are held by shared pointers,
 * handles are read again after events, and the steps stop once the system is destroyed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIRaycaster.h"

namespace gs {

namespace {

// Enabled event systems, in the order they were enabled.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

// Two presses on the same object this close together count as one more click.
constexpr float kMultiClickTime = 0.3f;

// The parent object, or nullptr at a root, which ends the upward walks below.
GameObject* Parent(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Inactive or disabled components do not count, so an event bubbles past an object whose only
// handler is switched off.
bool Takes(const GameObject& go, EventTriggerType kind) {
    for (const auto& c : go.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<const UIEventHandler*>(c.get());
        if (h && h->HandlesEvent(kind)) return true;
    }
    return false;
}

// Finds the nearest shared ancestor, since `a`'s chain is tried from the inside out. An object
// counts as its own ancestor: for a panel and a button in it, the panel is the result. Null when
// either is null or they lie in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = Parent(x))
        for (GameObject* y = b; y; y = Parent(y))
            if (x == y) return x;
    return nullptr;
}

// The chain from `from` up to (not including) `stop`, held while events run.
std::vector<std::shared_ptr<Object>> ChainTo(GameObject* from, GameObject* stop) {
    // Innermost first. With `stop` null the chain runs to the root.
    std::vector<std::shared_ptr<Object>> out;
    for (GameObject* g = from; g && g != stop; g = Parent(g)) out.push_back(g->shared_from_this());
    return out;
}

}  // namespace

void EventSystem::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "pixelDragThreshold", pixelDragThreshold);
}

void EventSystem::OnEnable() { Enabled().push_back(this); }

void EventSystem::OnDisable() { std::erase(Enabled(), this); }

// Enabling appends, so the last entry is the newest; when it is disabled, the one enabled before
// it takes over.
EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().back(); }

GameObject* EventSystem::RaycastTop(glm::vec2 screen) {
    auto hits = UIRaycaster::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::GetEventHandler(GameObject* go, EventTriggerType kind) {
    // Only the starting object's state is checked here; activeInHierarchy already speaks for its
    // ancestors.
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return nullptr;
    for (GameObject* g = go; g; g = Parent(g))
        if (Takes(*g, kind)) return g;
    return nullptr;
}

bool EventSystem::Execute(GameObject* go, EventTriggerType kind, PointerEventData& data) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
    // Keeps the object alive through its own handlers, so the IsDestroyed check in the loop stays
    // valid after one destroys it.
    auto keep = go->shared_from_this();
    auto comps = go->components();  // a handler may add or remove components
    bool handled = false;
    for (const auto& c : comps) {
        if (go->IsDestroyed()) break;
        // Checked per component at its turn, since an earlier handler may have disabled a later
        // one in the copied list.
        if (!c->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<UIEventHandler*>(c.get());
        if (!h || !h->HandlesEvent(kind)) continue;
        handled = true;
        h->OnUIEvent(kind, data);
    }
    return handled;
}

GameObject* EventSystem::ExecuteHierarchy(GameObject* go, EventTriggerType kind, PointerEventData& data) {
    GameObject* target = GetEventHandler(go, kind);
    if (!target) return nullptr;
    // Held so that the target can still be asked afterwards whether its handlers destroyed it.
    auto keep = target->shared_from_this();
    Execute(target, kind, data);
    return target->IsDestroyed() ? nullptr : target;
}

// One walk for three kinds: the nearest object taking any of them wins, even if an ancestor takes
// more of them.
GameObject* EventSystem::DragHandler(GameObject* go) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return nullptr;
    for (GameObject* g = go; g; g = Parent(g))
        if (Takes(*g, EventTriggerType::Drag) || Takes(*g, EventTriggerType::BeginDrag) ||
            Takes(*g, EventTriggerType::EndDrag))
            return g;
    return nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const { return mSelected.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    World::CallScope scope;
    GameObject* old = mSelected.Get();
    if (old == go) return;
    // The new selection is stored before deselect is delivered, so that handler already sees it as
    // current.
    mSelected = go;
    if (old) Execute(old, EventTriggerType::Deselect, mData);
    // The deselect handler may have selected something else or destroyed this system; select goes
    // out only if `go` is still the selection.
    if (go && !IsDestroyed() && mSelected.Get() == go) Execute(go, EventTriggerType::Select, mData);
}

void EventSystem::HoverTo(GameObject* target) {
    GameObject* cur = mData.pointerEnter();
    // Covers leaving the UI altogether and having no object to leave from. In both cases there is
    // no common ancestor to stop at, so everything still hovered gets its exit.
    if (!target || !cur) {
        // Innermost first: the chain above what the pointer was over, then
        // whatever was hovered and has since moved out of that chain.
        auto hovered = std::move(mHovered);
        // Emptied before any exit runs; `hovered` keeps the old entries for the checks below.
        mHovered.clear();
        std::vector<std::shared_ptr<Object>> leaving = ChainTo(cur, nullptr);
        for (auto& h : hovered) {
            auto obj = h.Lock();
            if (obj && std::find(leaving.begin(), leaving.end(), obj) == leaving.end()) leaving.push_back(obj);
        }
        for (auto& obj : leaving) {
            if (IsDestroyed()) return;
            // The chain is built from the present parents, so it can hold objects that were never
            // entered. Those get no exit.
            bool wasHovered = std::any_of(hovered.begin(), hovered.end(), [&](const auto& h) { return h.Lock() == obj; });
            if (wasHovered && !obj->IsDestroyed())
                Execute(static_cast<GameObject*>(obj.get()), EventTriggerType::PointerExit, mData);
        }
        if (!target || IsDestroyed()) {
            mData.SetPointerEnter(nullptr);
            return;
        }
        cur = nullptr;
    }
    if (cur == target) return;
    // Objects from the common ancestor up stay hovered and get neither event. Moving between two
    // buttons in one panel exits the first and enters the second, and the panel hears nothing.
    GameObject* common = CommonRoot(cur, target);
    auto keepCommon = common ? common->shared_from_this() : nullptr;
    auto leaving = ChainTo(cur, common);
    auto entering = ChainTo(target, common);
    for (auto& obj : leaving) {
        if (IsDestroyed()) return;
        // Taken off the list before its exit is delivered, along with entries whose object is
        // gone.
        std::erase_if(mHovered, [&](const Handle<GameObject>& h) { return !h.Get() || h.Get() == obj.get(); });
        if (!obj->IsDestroyed()) Execute(static_cast<GameObject*>(obj.get()), EventTriggerType::PointerExit, mData);
    }
    if (IsDestroyed()) return;
    // Set between the two loops: exit handlers still see the old object, enter handlers the new
    // one.
    mData.SetPointerEnter(target->IsDestroyed() ? nullptr : target);
    for (auto& obj : entering) {
        if (IsDestroyed()) return;
        // An earlier enter handler may have destroyed this one. It is skipped without being listed
        // as hovered, so it is owed no exit.
        if (obj->IsDestroyed()) continue;
        mHovered.push_back(static_cast<GameObject*>(obj.get()));
        Execute(static_cast<GameObject*>(obj.get()), EventTriggerType::PointerEnter, mData);
    }
}

void EventSystem::Move(glm::vec2 screen) {
    mData.delta = screen - mData.position;
    mData.position = screen;
    HoverTo(RaycastTop(screen));
    // Without a held press or an actual movement there is nothing to drag; hover has been updated
    // either way.
    if (IsDestroyed() || !mPressed || mData.delta == glm::vec2(0.0f)) return;
    GameObject* drag = mData.pointerDrag();
    if (!drag) return;
    if (!mData.dragging) {
        auto t = static_cast<float>(pixelDragThreshold);
        glm::vec2 moved = screen - mData.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100,
        // which is not below 100, so the drag begins exactly at the threshold.
        if (mData.useDragThreshold && glm::dot(moved, moved) < t * t) return;
        auto keepDrag = drag->shared_from_this();
        // Cleared before begin drag is delivered, so the release can no longer count as a click.
        // `dragging` turns true only after that event.
        mData.eligibleForClick = false;
        Execute(drag, EventTriggerType::BeginDrag, mData);
        if (IsDestroyed()) return;
        mData.dragging = true;
        // The object that took the down is not the one being dragged: its
        // press is over.
        GameObject* down = mDownTarget.Get();
        if (down && down != drag) {
            // Reset before the pointer up goes out, so Release finds no down target and does not
            // send a second one.
            mDownTarget.Reset();
            Execute(down, EventTriggerType::PointerUp, mData);
            if (IsDestroyed()) return;
        }
        if (mData.pointerPress() != drag) {
            mData.SetPointerPress(nullptr);
            mData.SetRawPointerPress(nullptr);
        }
        // Read again because the handlers above may have changed or destroyed the drag target. The
        // drag event for this same move follows.
        drag = mData.pointerDrag();
    }
    if (drag) Execute(drag, EventTriggerType::Drag, mData);
}

void EventSystem::PointerDown(glm::vec2 screen, PointerEventData::InputButton button) {
    World::CallScope scope;
    // Ends the earlier press at the last known position. That gives a zero delta, so no extra drag
    // event is sent, but up, click or drop and end drag still are.
    if (mPressed) Release(mData.position);
    if (IsDestroyed()) return;
    Move(screen);
    if (IsDestroyed()) return;
    // Cast again after Move, because hover handlers may have changed what lies under the pointer.
    GameObject* over = RaycastTop(screen);
    auto keepOver = over ? over->shared_from_this() : nullptr;
    mPressed = true;
    mData.pressPosition = screen;
    mData.delta = glm::vec2(0.0f);
    mData.button = button;
    mData.eligibleForClick = true;
    mData.dragging = false;
    mData.useDragThreshold = true;
    mData.SetRawPointerPress(over);

    GameObject* selectTarget = GetEventHandler(over, EventTriggerType::Select);
    // Kept as a handle because deselect and down handlers run before it is used; if they destroy
    // the object, nothing is selected at the end.
    Handle<GameObject> selectWeak = selectTarget;
    // Pressing an object inside the current selection's reach leaves it alone; pressing elsewhere,
    // or on nothing, clears it.
    if (selectTarget != currentSelectedGameObject()) SetSelectedGameObject(nullptr);
    if (IsDestroyed()) return;

    // The press is settled before anything runs, so the down handlers see
    // this press's object and click count.
    GameObject* down = GetEventHandler(over, EventTriggerType::PointerDown);
    GameObject* click = GetEventHandler(over, EventTriggerType::PointerClick);
    // An object that takes only clicks still counts as pressed, so its click count works without a
    // down handler.
    GameObject* pressed = down ? down : click;
    float now = Time::realtimeSinceStartup();
    // Must run before clickTime and the pointer press are overwritten. The gap is measured from
    // the previous press, not the first: presses on one object at 0, 0.2 and 0.4 seconds count 1,
    // 2, 3, and a gap of 0.3 or more starts again at 1.
    if (pressed && pressed == mData.lastPress() && now - mData.clickTime < kMultiClickTime)
        ++mData.clickCount;
    else
        mData.clickCount = 1;
    mData.clickTime = now;
    mData.SetPointerPress(pressed);
    mDownTarget = down;
    mClickTarget = click;
    GameObject* drag = DragHandler(over);
    mData.SetPointerDrag(drag);
    auto keepDrag = drag ? drag->shared_from_this() : nullptr;

    if (down) Execute(down, EventTriggerType::PointerDown, mData);
    if (drag && !IsDestroyed()) Execute(drag, EventTriggerType::InitializePotentialDrag, mData);
    if (IsDestroyed()) return;
    // Comes after the down handlers. If the target was selected already, SetSelectedGameObject
    // returns without sending anything.
    if (GameObject* s = selectWeak.Get()) SetSelectedGameObject(s);
}

void EventSystem::PointerMove(glm::vec2 screen) {
    World::CallScope scope;
    Move(screen);
}

void EventSystem::PointerUp(glm::vec2 screen) {
    World::CallScope scope;
    // With no press to end, an up is only a move, so it sends no click or pointer up.
    if (!mPressed) {
        Move(screen);
        return;
    }
    Release(screen);
}

void EventSystem::Scroll(glm::vec2 screen, glm::vec2 delta) {
    Move(screen);
    GameObject* over = RaycastTop(screen);
    auto keepOver = over ? over->shared_from_this() : nullptr;
    mData.scrollDelta = delta;
    ExecuteHierarchy(over, EventTriggerType::Scroll, mData);
    // Reset so that later events do not carry this turn's delta.
    mData.scrollDelta = glm::vec2(0.0f);
}

void EventSystem::Release(glm::vec2 screen) {
    // Moves while the press still counts as held, so the last stretch can begin a drag or send a
    // final drag event before the up.
    Move(screen);
    if (IsDestroyed()) return;
    // Cleared before handlers run: one that calls PointerUp from here only moves the pointer and
    // does not release twice.
    mPressed = false;
    GameObject* over = RaycastTop(screen);
    auto keepOver = over ? over->shared_from_this() : nullptr;
    if (GameObject* down = mDownTarget.Get()) {
        mDownTarget.Reset();
        Execute(down, EventTriggerType::PointerUp, mData);
        if (IsDestroyed()) return;
    }
    GameObject* click = mClickTarget.Get();
    mClickTarget.Reset();
    // The click target is looked up again at the release point, after the pointer up handlers.
    // Pressing a button and letting go over its label still clicks, as the label's event bubbles
    // to the same button; letting go over another button does not.
    if (mData.eligibleForClick && click && GetEventHandler(over, EventTriggerType::PointerClick) == click)
        Execute(click, EventTriggerType::PointerClick, mData);
    else if (mData.dragging)
        ExecuteHierarchy(over, EventTriggerType::Drop, mData);
    if (IsDestroyed()) return;
    mData.eligibleForClick = false;
    mData.SetPointerPress(nullptr);
    mData.SetRawPointerPress(nullptr);
    // Read after click or drop, whose handlers may have destroyed the drag target. `dragging`
    // stays true through drop and end drag and is cleared last.
    GameObject* drag = mData.pointerDrag();
    if (mData.dragging && drag) Execute(drag, EventTriggerType::EndDrag, mData);
    mData.SetPointerDrag(nullptr);
    mData.dragging = false;
}

}  // namespace gs
