#pragma once
// The UI event system: takes one pointer's input, injected by the host or by
// tests, and delivers UI events to the objects under it (see UIRaycaster for
// what is hit). Delivery is synchronous: each input call returns once every
// event it caused has been delivered.
//
// Targets. Pointer down, up, click, drop and select bubble from the object
// under the pointer to the nearest object (itself or an ancestor) with an
// active, enabled component that takes the kind (UIEventHandler); every such
// component on that object gets it, in component order. Enter and exit go to
// each object of the hovered chain that the pointer enters or leaves,
// without bubbling. Drag events go to the drag target chosen at the press:
// the nearest object taking begin drag, drag or end drag.
//
// One press:
//  - PointerDown: hover moves to the point; the selection is dropped if the
//    pressed object's select target differs; pointer down; the select
//    target (if any) becomes the selection (deselect, then select).
//  - PointerMove while pressed: once the pointer is pixelDragThreshold away
//    from the press, begin drag; from then on, drag on every move. When the
//    drag target is not the object that took the down, that object gets its
//    pointer up at drag begin. A press that began a drag is no click.
//  - PointerUp: pointer up to the object that took the down; a click when the
//    press and the release are over the same click target and no drag began;
//    otherwise, after a drag, drop over the point; then end drag.
// Scroll (a wheel's turn) goes, with scrollDelta set, to the nearest object
// taking it from the one under the pointer.
// A second PointerDown without PointerUp releases the first press where the
// pointer is. A callback may destroy objects, add components or move the
// pointer state on; the system checks each target before it delivers. A
// handler that destroys the event system itself ends the delivery there.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventTriggerType.h"
#include "engine/ui/PointerEventData.h"

namespace gs {

class EventSystem : public Component {
public:
    static constexpr std::string_view kTypeName = "EventSystem";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: pixelDragThreshold (number, pixels).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;

    // The most recently enabled event system that is still enabled, or nullptr.
    static EventSystem* current();

    int pixelDragThreshold = 10;

    void PointerDown(glm::vec2 screen, PointerEventData::InputButton button = PointerEventData::InputButton::Left);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    // A wheel's turn with the pointer at `screen` (y > 0: away from the user).
    void Scroll(glm::vec2 screen, glm::vec2 delta);
    bool IsPointerDown() const { return mPressed; }
    // The pointer state as last delivered.
    const PointerEventData& GetPointerEventData() const { return mData; }

    GameObject* currentSelectedGameObject() const;
    // Deselect to the old selection, then select to `go` (nullptr clears).
    void SetSelectedGameObject(GameObject* go);

    // The topmost hit under `screen`, or nullptr.
    static GameObject* RaycastTop(glm::vec2 screen);
    // The nearest of `go` and its ancestors with a component taking `kind`.
    static GameObject* GetEventHandler(GameObject* go, EventTriggerType kind);
    // Delivers `kind` to every component of `go` taking it; false when none did.
    static bool Execute(GameObject* go, EventTriggerType kind, PointerEventData& data);
    // Execute on GetEventHandler(go, kind); the object that took it, or nullptr.
    static GameObject* ExecuteHierarchy(GameObject* go, EventTriggerType kind, PointerEventData& data);

private:
    void Move(glm::vec2 screen);
    void HoverTo(GameObject* target);
    void Release(glm::vec2 screen);
    static GameObject* DragHandler(GameObject* go);

    PointerEventData mData;
    bool mPressed = false;
    Handle<GameObject> mDownTarget;   // took the pointer down; owed its pointer up
    Handle<GameObject> mClickTarget;  // click target under the press
    std::vector<Handle<GameObject>> mHovered;  // entered and not yet exited, innermost first
    Handle<GameObject> mSelected;
};

}  // namespace gs
