/*
 * Moves a content rectangle inside a viewport. The pointer handlers and LateUpdate work out a new
 * anchored position, correct it with CalculateOffset and pass it to SetContentAnchoredPosition.
 * LateUpdate also runs the layout, applies spring and inertia, samples the drag's speed and
 * compares with the previous data to raise the event. Bounds are kept in the viewport's space but
 * anchored positions in the content parent's, so moves are converted through mContentScale. The
 * bounds are cached, so UpdateBounds must run before CalculateOffset is relied on.
 */
#include "engine/uikit/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/uikit/LayoutRebuilder.h"

namespace gs {

namespace {

using Kind = EventTriggerType;

RectTransform* RectOfObject(GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

// How far a pull past the bounds shows: less and less of each further unit,
// never more than the viewport.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    float a = std::abs(overStretching);
    // In a viewport of 100, a pull of 100 shows as about 35.5 and one of 1000 as about 84.6; the
    // sign of the pull is kept.
    return (1.0f - 1.0f / (a * 0.55f / viewSize + 1.0f)) * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from `current` towards `target` (the classic
// smooth damp); `speed` is carried from frame to frame.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // An elasticity of 0 would otherwise divide by zero in the next step.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 however long the frame is, so a slow frame
    // cannot make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

bool IsLeft(const PointerEventData& d) { return d.button == PointerEventData::InputButton::Left; }

}  // namespace

void ScrollRect::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    // A missing key keeps the current rectangle, while a key that gives no object, or one without
    // a RectTransform, clears it.
    if (auto it = f.find("content"); it != f.end()) SetContent(RectOfObject(refs.Resolve(*it)));
    if (auto it = f.find("viewport"); it != f.end()) SetViewport(RectOfObject(refs.Resolve(*it)));
    ReadField(f, "horizontal", horizontal);
    ReadField(f, "vertical", vertical);
    ReadEnumField(f, "movementType", movementType, 2);
    ReadField(f, "elasticity", elasticity);
    ReadField(f, "inertia", inertia);
    ReadField(f, "decelerationRate", decelerationRate);
    ReadField(f, "scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::content() const { return mContent.Get(); }
RectTransform* ScrollRect::viewport() const { return mViewport.Get(); }

// The previous data is taken again after the bounds; otherwise the next LateUpdate would compare
// the new content with the old one and report the switch as a move.
void ScrollRect::SetContent(RectTransform* rect) {
    mContent = rect;
    UpdateBounds();
    UpdatePrevData();
}

void ScrollRect::SetViewport(RectTransform* rect) {
    mViewport = rect;
    UpdateBounds();
    UpdatePrevData();
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// The pointer is never left null, as onValueChanged and LateUpdate dereference it unchecked.
void ScrollRect::SetOnValueChanged(std::shared_ptr<ScrollRectEvent> event) {
    mOnValueChanged = event ? std::move(event) : std::make_shared<ScrollRectEvent>();
}

void ScrollRect::OnEnable() {
    LayoutRebuilder::Register(this);
    UpdateBounds();
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    LayoutRebuilder::Unregister(this);
    // Drag events that still arrive after this are ignored until a new BeginDrag.
    mDragging = false;
    mScrolling = false;
    mVelocity = glm::vec2(0.0f);
}

bool ScrollRect::HandlesEvent(EventTriggerType kind) const {
    return kind == Kind::InitializePotentialDrag || kind == Kind::BeginDrag || kind == Kind::Drag ||
           kind == Kind::EndDrag || kind == Kind::Scroll;
}

void ScrollRect::OnUIEvent(EventTriggerType kind, PointerEventData& data) {
    switch (kind) {
        case Kind::InitializePotentialDrag: OnInitializePotentialDrag(data); break;
        case Kind::BeginDrag: OnBeginDrag(data); break;
        case Kind::Drag: OnDrag(data); break;
        case Kind::EndDrag: OnEndDrag(data); break;
        case Kind::Scroll: OnScroll(data); break;
        default: break;
    }
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* c = content();
    RectTransform* view = viewRect();
    if (!c || !view) return {};
    // From the content's local space to the world, then into the viewport's local space.
    glm::mat4 toView = glm::inverse(view->RectToWorldMatrix()) * c->RectToWorldMatrix();
    // Starts inside out, so the first corner sets both ends.
    Box b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& corner : c->GetLocalCorners()) {
        glm::vec2 p(toView * glm::vec4(corner, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Smaller than the viewport: as large as it, grown around the pivot.
    glm::vec4 r = view->rect();
    glm::vec2 viewSize(r.z, r.w);
    glm::vec2 size = b.size(), center = b.center();
    for (int i = 0; i < 2; ++i) {
        float excess = viewSize[i] - size[i];
        if (excess > 0.0f) {
            // Content from 0 to 60 in a viewport of 100 has an excess of 40. With pivot 0 the
            // centre goes from 30 to 50 and the box becomes 0 to 100, the left edge staying put;
            // with pivot 1 the right edge stays.
            center[i] -= excess * (c->pivot[i] - 0.5f);
            size[i] = viewSize[i];
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    glm::vec4 r = view->rect();
    mViewBounds = {glm::vec2(r.x, r.y), glm::vec2(r.x + r.z, r.y + r.w)};
    mContentBounds = ContentBounds();
    mContentScale = glm::vec2(1.0f);
    if (RectTransform* c = content()) {
        // The content's parent space as seen from the viewport: anchored
        // moves happen in the former, bounds in the latter.
        const Transform* p = c->parent();
        auto* pr = dynamic_cast<const RectTransform*>(p);
        glm::mat4 parentWorld = pr ? pr->RectToWorldMatrix() : p ? p->localToWorldMatrix() : glm::mat4(1.0f);
        glm::mat4 parentToView = glm::inverse(view->RectToWorldMatrix()) * parentWorld;
        for (int i = 0; i < 2; ++i) {
            // The length of a matrix column is how many viewport units one parent unit covers: 2
            // if the parent is scaled by 2 and the viewport is not.
            float s = glm::length(glm::vec2(parentToView[i]));
            // ToContent divides by this scale, so a zero or non-finite one is refused and 1 stays.
            if (s > 0.0f && std::isfinite(s)) mContentScale[i] = s;
        }
    }
}

// The delta and the result are in viewport units. With a viewport from 0 to 100, content from 10
// to 210 gives -10, and content from -150 to 50 gives 50. Content bounds are at least as large as
// the viewport, so only one side of an axis can be open. Gaps up to 0.001 are taken as rounding.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 min = mContentBounds.min + delta;
    glm::vec2 max = mContentBounds.max + delta;
    if (horizontal) {
        float minOffset = mViewBounds.min.x - min.x;
        float maxOffset = mViewBounds.max.x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = mViewBounds.min.y - min.y;
        float maxOffset = mViewBounds.max.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& data) {
    if (!IsLeft(data)) return;
    // Stops content that is still coasting, even if no drag follows.
    mVelocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!IsLeft(data) || !IsActive()) return;
    UpdateBounds();
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), data.position);
    mPointerStartLocalCursor = local.value_or(glm::vec2(0.0f));
    // OnDrag measures the whole way from this start rather than from event to event, so rounding
    // does not add up.
    mContentStartPosition = content()->anchoredPosition;
    mDragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!mDragging || !IsLeft(data) || !IsActive()) return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), data.position);
    if (!local) return;
    UpdateBounds();
    RectTransform* c = content();
    // With a scale of 2, a cursor that has gone from 20 to 50 moves the content 15 from its start.
    glm::vec2 position = mContentStartPosition + ToContent(*local - mPointerStartLocalCursor);
    // The cached bounds describe where the content is now, so the delta is the way from there to
    // the wanted position.
    glm::vec2 offset = CalculateOffset(ToView(position - c->anchoredPosition));
    position += ToContent(offset);
    if (movementType == MovementType::Elastic) {
        glm::vec2 viewSize = mViewBounds.size();
        glm::vec2 rubber(0.0f);
        if (offset.x != 0.0f) rubber.x = RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) rubber.y = RubberDelta(offset.y, viewSize.y);
        // The offset has put the content back at its edge; this lets part of the pull through
        // again. In a viewport of 100, an offset of -100 leaves the content about 35.5 past the
        // edge.
        position -= ToContent(rubber);
    }
    SetContentAnchoredPosition(position);
}

// The speed is kept, and LateUpdate carries on with it from here.
void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (!IsLeft(data)) return;
    mDragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (!IsActive()) return;
    UpdateBounds();
    glm::vec2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content goes down.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // A view that scrolls one way takes the stronger of the two wheel axes, so a sideways
        // wheel also moves a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // The next OnDrag would overwrite a wheel move, since it counts from the drag's start
    // position.
    if (mDragging) return;
    RectTransform* c = content();
    glm::vec2 position = c->anchoredPosition + ToContent(delta * scrollSensitivity);
    // Only Clamped is corrected at once; Elastic content may go out here and is sprung back by
    // LateUpdate.
    if (movementType == MovementType::Clamped)
        position += ToContent(CalculateOffset(ToView(position - c->anchoredPosition)));
    SetContentAnchoredPosition(position);
    mScrolling = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    // Layout may resize or move the content, so it has to run before the bounds are measured.
    LayoutRebuilder::RebuildForFrame();
    UpdateBounds();
    const float dt = Time::deltaTime();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!mDragging && dt > 0.0f && (offset != glm::vec2(0.0f) || mVelocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis is handled alone: one can spring back while the other coasts.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = mVelocity[axis];
                // A wheel turn since the last late step makes the spring three times slower for
                // this step.
                float smoothTime = mScrolling ? elasticity * 3.0f : elasticity;
                float target = c->anchoredPosition[axis] + offset[axis] / mContentScale[axis];
                position[axis] = SmoothDamp(c->anchoredPosition[axis], target, speed, smoothTime, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                mVelocity[axis] = speed;
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at 0.135, two steps
                // of half a second each leave about 36.7%, together the same 13.5% as one step of
                // a second.
                mVelocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(mVelocity[axis]) < 1.0f) mVelocity[axis] = 0.0f;
                position[axis] += mVelocity[axis] * dt;
            } else {
                mVelocity[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += ToContent(CalculateOffset(ToView(position - c->anchoredPosition)));
        SetContentAnchoredPosition(position);
    }
    if (mDragging && inertia && dt > 0.0f) {
        glm::vec2 newVelocity = (c->anchoredPosition - mPrevPosition) / dt;
        // Blends the newest speed in to smooth out jitter: a frame of 0.02 s counts for 20%, one
        // of 0.1 s or more replaces the old speed. It relies on mPrevPosition still being last
        // frame's, so it must come before UpdatePrevData.
        mVelocity = glm::mix(mVelocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (mViewBounds != mPrevViewBounds || mContentBounds != mPrevContentBounds || c->anchoredPosition != mPrevPosition) {
        // Stored before the listeners run, so content moved by a listener differs from it in the
        // next late step and is reported then.
        UpdatePrevData();
        auto event = mOnValueChanged;  // a listener may replace it
        event->Invoke(normalizedPosition());
    }
    mScrolling = false;
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content();
    mPrevPosition = c ? c->anchoredPosition : glm::vec2(0.0f);
    mPrevViewBounds = mViewBounds;
    mPrevContentBounds = mContentBounds;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    RectTransform* view = viewRect();
    if (!view || !content()) return 0.0f;
    glm::vec4 r = view->rect();
    float viewMin = r[axis], viewSize = r[2 + axis];
    // Measured afresh instead of read from the cache, so the answer is right even just after a
    // script has moved the content.
    Box cb = ContentBounds();
    float contentSize = cb.size()[axis];
    // Bounds grown to the viewport's size would make the division below one by about zero.
    if (contentSize <= viewSize + 1e-4f) return viewMin > cb.min[axis] + 1e-4f ? 1.0f : 0.0f;
    // Content 300 wide starting at -50, in a viewport from 0 to 100, gives 50 / 200 = 0.25.
    return (viewMin - cb.min[axis]) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
glm::vec2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// The inverse of NormalizedOnAxis: 0.25 with 200 units hidden puts the content's low end 50 below
// the viewport's. The value is not limited to 0 to 1. The position is written directly, so this
// also moves an axis whose scrolling is switched off, and the event waits for LateUpdate.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content();
    if (!c) return;
    UpdateBounds();
    float hidden = mContentBounds.size()[axis] - mViewBounds.size()[axis];
    float targetMin = mViewBounds.min[axis] - value * hidden;
    float move = (targetMin - mContentBounds.min[axis]) / mContentScale[axis];
    if (std::abs(move) > 0.01f) {
        c->anchoredPosition[axis] += move;
        mVelocity[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace gs
