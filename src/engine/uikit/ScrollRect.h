#pragma once
// A scroll view: moves its content rectangle inside a viewport (its own
// rectangle when no viewport is set), by pointer drags and wheel turns
// that reach it (from the object under the pointer when that object does
// not take them itself), and on its own after a drag (inertia) or when the
// content is out of bounds (elastic).
//
// Bounds. The content's rectangle as seen from the viewport; where the
// content is smaller than the viewport it counts as the viewport's size,
// grown around its pivot. The content is in bounds when it covers the
// viewport on every axis that scrolls.
//
// Movement types: Unrestricted lets the content go anywhere; Elastic lets a
// drag pull it past the bounds against a growing resistance and, once let
// go, springs it back in about `elasticity` seconds; Clamped never lets it
// out. With inertia, the content keeps the drag's speed when released and
// slows down by decelerationRate per second (0.135: to 13.5% in a second),
// stopping below one unit a second.
//
// Normalised position: 0 shows the content's left (bottom) end, 1 its right
// (top) end; beyond the ends when pulled past them. A content no larger
// than the viewport is at 0, or 1 when it sticks out at the low side.
//
// Notification. onValueChanged is raised with the normalised position in
// the late step of every frame in which the content moved or the bounds
// changed, whoever moved it: a drag, inertia, elasticity, or a script
// setting the content's anchoredPosition. A move made while the view is
// disabled is taken as the starting point when it is enabled again, so it
// raises nothing. Scripts may replace the event with a new one.
#include <glm/glm.hpp>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIEventHandler.h"

namespace gs {

class ScrollRect : public Component, public UIEventHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    using ScrollRectEvent = UIEvent<glm::vec2>;

    static constexpr std::string_view kTypeName = "ScrollRect";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kLateUpdate; }
    // Fields: content, viewport (object references), horizontal, vertical,
    // inertia (bools), movementType (0 to 2), elasticity, decelerationRate,
    // scrollSensitivity.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool HandlesEvent(EventTriggerType kind) const override;
    void OnUIEvent(EventTriggerType kind, PointerEventData& data) override;

    // The content and viewport rectangles; nullptr when unset or destroyed.
    // Setting one takes the content where it is as the starting point.
    RectTransform* content() const;
    void SetContent(RectTransform* rect);
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rect);
    // The viewport, or this object's rectangle when there is none.
    RectTransform* viewRect() const;

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    glm::vec2 velocity() const { return mVelocity; }
    void SetVelocity(glm::vec2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = glm::vec2(0.0f); }
    bool dragging() const { return mDragging; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    ScrollRectEvent& onValueChanged() { return *mOnValueChanged; }
    const std::shared_ptr<ScrollRectEvent>& onValueChangedShared() const { return mOnValueChanged; }
    // Replaces the event (nullptr: a new, empty one); listeners of the old
    // one hear no more.
    void SetOnValueChanged(std::shared_ptr<ScrollRectEvent> event);

    // The pointer's steps, as the event system delivers them.
    void OnInitializePotentialDrag(const PointerEventData& data);
    void OnBeginDrag(const PointerEventData& data);
    void OnDrag(const PointerEventData& data);
    void OnEndDrag(const PointerEventData& data);
    void OnScroll(const PointerEventData& data);

protected:
    // Every move of the content goes through here: the axes that do not
    // scroll keep their place; a move to a new place updates the bounds.
    virtual void SetContentAnchoredPosition(glm::vec2 position);
    // Measures the viewport and the content again.
    virtual void UpdateBounds();
    void SetNormalizedPosition(float value, int axis);

private:
    struct Box {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 size() const { return max - min; }
        glm::vec2 center() const { return (min + max) * 0.5f; }
        friend bool operator==(const Box&, const Box&) = default;
    };

    bool IsActive() const { return IsActiveAndEnabled() && content() != nullptr; }
    // The content's bounds (see the note atop) in the viewport's space.
    Box ContentBounds() const;
    // How far the content must go to be in bounds after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    // Moves between the viewport's space and the content's anchored
    // positions (the parent's space); scroll views do not rotate content.
    glm::vec2 ToContent(glm::vec2 viewMove) const { return viewMove / mContentScale; }
    glm::vec2 ToView(glm::vec2 contentMove) const { return contentMove * mContentScale; }
    void UpdatePrevData();
    float NormalizedOnAxis(int axis) const;

    Handle<RectTransform> mContent;
    Handle<RectTransform> mViewport;
    std::shared_ptr<ScrollRectEvent> mOnValueChanged = std::make_shared<ScrollRectEvent>();

    glm::vec2 mVelocity{0.0f};
    bool mDragging = false;
    bool mScrolling = false;
    glm::vec2 mPointerStartLocalCursor{0.0f};
    glm::vec2 mContentStartPosition{0.0f};

    Box mViewBounds;
    Box mContentBounds;
    glm::vec2 mContentScale{1.0f};  // viewport units per content-parent unit
    Box mPrevViewBounds;
    Box mPrevContentBounds;
    glm::vec2 mPrevPosition{0.0f};
};

}  // namespace gs
