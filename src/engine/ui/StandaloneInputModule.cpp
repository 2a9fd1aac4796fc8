/*
 * Each Update turns the current input state into pointer calls on the EventSystem of the same
 * object. A followed or new touch goes through Touches, otherwise Mouse runs, and the wheel comes
 * last. Handlers run inside those calls and may destroy this module, so IsDestroyed is asked again
 * before going on.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace gs {

namespace {
constexpr float kLinesPerAxis = 10.0f;
}  // namespace

void StandaloneInputModule::Touches(EventSystem& es) {
    if (mFinger < 0) {
        if (Input::touchCount() == 0) return;
        Touch t = Input::GetTouch(0);
        if (t.phase != TouchPhase::Began) return;  // landed while another was followed
        mFinger = t.fingerId;
        mFingerAt = t.position;
        es.PointerDown(t.position);
        if (IsDestroyed()) return;
    }
    const Touch* t = nullptr;
    for (const auto& candidate : Input::touches())
        if (candidate.fingerId == mFinger) t = &candidate;
    // The up is sent at the last known position, so a press is not left open.
    if (!t) {  // gone without an ended frame (input state reset)
        mFinger = -1;
        es.PointerUp(mFingerAt);
        return;
    }
    glm::vec2 at = t->position;
    bool ended = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    // A finger that moved and lifted in one frame sends the move before the up.
    if (at != mFingerAt) {
        mFingerAt = at;
        es.PointerMove(at);
        if (IsDestroyed()) return;
    }
    if (ended) {
        mFinger = -1;
        es.PointerUp(at);
    }
}

void StandaloneInputModule::Mouse(EventSystem& es) {
    glm::vec2 at = glm::vec2(Input::mousePosition());
    if (at != mMouseAt) {
        mMouseAt = at;
        es.PointerMove(at);
        if (IsDestroyed()) return;
    }
    if (Input::GetMouseButtonDown(0)) {
        es.PointerDown(at);
        if (IsDestroyed()) return;
    }
    if (Input::GetMouseButtonUp(0)) es.PointerUp(at);
}

void StandaloneInputModule::Update() {
    auto* es = gameObject()->GetComponent<EventSystem>();
    if (!es || !es->IsActiveAndEnabled()) return;
    // Both are held so that the IsDestroyed checks after a handler still read live objects.
    auto keep = shared_from_this();
    auto keepEs = es->shared_from_this();
    // A followed finger keeps this branch even at zero touches, so Touches can send its closing
    // up.
    if (mFinger >= 0 || Input::touchCount() > 0) {
        Touches(*es);
    } else {
        Mouse(*es);
    }
    if (IsDestroyed() || es->IsDestroyed()) return;
    // A wheel notch is 0.1 on the axis and one line of scrolling.
    if (float axis = Input::GetAxis(Input::kMouseScrollWheel); axis != 0.0f)
        es->Scroll(glm::vec2(Input::mousePosition()), {0.0f, axis * kLinesPerAxis});
}

}  // namespace gs
