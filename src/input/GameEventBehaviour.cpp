/*
 * Turns the frame's touch, mouse, wheel and back-key state into script callbacks. Update runs the
 * steps in a fixed order, and the back-key and multi-touch steps can end the frame early. The
 * gesture steps share one status, a tracked position and two time stamps, and report through
 * Dispatch, which picks the subscribers; back-key handlers take a separate path through their own
 * stack. Because a handler may change the subscriptions or destroy the component, the steps work
 * on copies and test IsDestroyed before going on to another callback.
 */
#include "input/GameEventBehaviour.h"

#include <algorithm>
#include <memory>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRaycaster.h"
#include "input/GameEventManager.h"
#include "shell/LogManager.h"
#include "shell/PlatformProfile.h"
#include "ui/GameUtils.h"

namespace gs {

namespace {
constexpr float kLongPressSeconds = 0.5f;
constexpr float kDoubleClickSeconds = 0.3f;
constexpr float kDoubleClickPixels = 30.0f;
constexpr float kMovePixels = 1.0f;
constexpr float kWheelDeadZone = 0.001f;
}  // namespace

// A linear scan over a vector that keeps subscription order, which is also the order Dispatch
// calls in. The iterator holds only until the next add or erase.
GameEventBehaviour::GameEventMap::iterator GameEventBehaviour::Find(std::uint32_t identity) {
    return std::find_if(_gameEventMap.begin(), _gameEventMap.end(), [&](const auto& e) { return e.first == identity; });
}

// A function holds one subscription at a time: with one for Click in place, adding it again for
// Move does nothing. Changing its kind, self or blockByUi takes a RemoveGameEvent first.
void GameEventBehaviour::AddGameEvent(lua::LuaRef self, GameEventType gameEventType, GameEventCallBack callBack,
                                      bool blockByUi) {
    if (!callBack || Find(callBack.Identity()) != _gameEventMap.end()) return;
    // Read before the callback is moved into the new entry.
    std::uint32_t id = callBack.Identity();
    _gameEventMap.emplace_back(id, GameEvent{std::move(self), gameEventType, std::move(callBack), blockByUi});
}

void GameEventBehaviour::RemoveGameEvent(const GameEventCallBack& callBack) {
    if (!callBack) return;
    if (auto it = Find(callBack.Identity()); it != _gameEventMap.end()) _gameEventMap.erase(it);
}

void GameEventBehaviour::AddEscapeEvent(lua::LuaRef self, EscapeEventCallBack callBack) {
    _escapeEventStack.push_back(EscapeEvent{true, std::move(self), std::move(callBack)});
}

void GameEventBehaviour::RemoveEscapeEvent(const EscapeEventCallBack& callBack) {
    if (!callBack) {
        Console::LogError("in callback is null");
        return;
    }
    if (_escapeEventStack.empty()) return;
    EscapeEvent& top = _escapeEventStack.back();
    if (!top.callBack) {
        Console::LogError("stack callBack is null");
        return;
    }
    // With A below B, removing A only marks it. Removing B then pops B and leaves the marked A on
    // top until the next back key makes EscapeStep drop it.
    if (top.callBack == callBack) {
        _escapeEventStack.pop_back();
        return;
    }
    // Lower down it is only marked; it is dropped when it comes to the top.
    // An entry marked already is passed over, so a function pushed twice is
    // unregistered twice by two calls.
    for (auto it = _escapeEventStack.rbegin(); it != _escapeEventStack.rend(); ++it) {
        if (it->callBack && it->bAvalible && it->callBack == callBack) {
            it->bAvalible = false;
            return;
        }
    }
}

// The handler that is called stays on the stack, so unless it unregisters itself the next back key
// calls it again.
void GameEventBehaviour::EscapeStep() {
    while (!_escapeEventStack.empty()) {
        EscapeEvent& top = _escapeEventStack.back();
        if (!top.bAvalible) {
            _escapeEventStack.pop_back();
            continue;
        }
        // The handler usually unregisters itself: call a copy.
        EscapeEvent call = top;
        if (call.callBack) call.callBack(call.self);
        return;
    }
}

void GameEventBehaviour::Dispatch(GameEventType kind, float zoom) {
    // Tested once per event: a handler that switches events off does not stop the subscribers
    // already due.
    if (!GameEventManager::GetInstance().enableEvent) return;
    GameEventArgs args;
    bool blockable = kind != GameEventType::Zoom;
    if (blockable) {
        args.position = _touchPosition;
    } else {
        args.zoom = zoom;
    }
    // Identities are collected instead of iterators, because a handler may add or erase entries
    // and so invalidate iterators into the vector. A function first subscribed during the calls is
    // not in this list and waits for the next event.
    std::vector<std::uint32_t> due;
    for (const auto& [id, ev] : _gameEventMap) {
        if (ev.gameEventType != kind || !ev.callBack) continue;
        if (blockable && ev.blockByUi && _touchOnUi) continue;
        due.push_back(id);
    }
    // The public On... methods lead here too, so Dispatch holds its own reference and does not
    // rely on the one in Update.
    auto keep = shared_from_this();
    for (std::uint32_t id : due) {
        auto it = Find(id);
        // The kind is compared again because an earlier handler may have resubscribed this
        // function for another one.
        if (it == _gameEventMap.end() || it->second.gameEventType != kind) continue;  // unsubscribed meanwhile
        GameEvent ev = it->second;  // the call may change the map
        ev.callBack(ev.self, args);
        if (IsDestroyed()) return;
    }
}

void GameEventBehaviour::UpdateTouchUIStatus() {
    _touchOnUi = false;
    auto hits = UIRaycaster::RaycastAll({_touchPosition.x, _touchPosition.y});
    if (hits.empty()) return;
    _touchOnUi = true;
    LogManager::GetInstance().LogDebug("[Game Event]: touch on " + hits.front()->GetName());
}

bool GameEventBehaviour::WheelOrMultiTouch() {
    // Touches are not counted here, and the result is true even after a zoom, so a mouse press in
    // the same frame still reaches SingleTouch.
    if (Profile::IsWindows() || Profile::IsEditor()) {
        float axis = Input::GetAxis(Input::kMouseScrollWheel);
        if (axis < -kWheelDeadZone || axis > kWheelDeadZone) OnTouchZoom(axis);
        return true;
    }
    int count = Input::touchCount();
    if (count < 2) return true;
    _touchStatus = TouchStatus::MultiTouchDown;
    if (count != 2) return false;
    Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    // Landing is tested before moving: a second finger joining a held one sets both starting
    // points afresh, and that frame gives no zoom.
    if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) {
        _multiTouchPositionOne = glm::vec3(t0.position, 0.0f);
        _multiTouchPositionTwo = glm::vec3(t1.position, 0.0f);
    } else if (t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved) {
        // Measured against the landing distance, not the last frame: fingers that landed 200
        // pixels apart give 0.5 at 300 pixels and -0.5 at 100.
        float d0 = glm::distance(_multiTouchPositionOne, _multiTouchPositionTwo);
        float d = glm::distance(t0.position, t1.position);
        // Fingers that landed on one point have no distance to compare with.
        OnTouchZoom(d0 > 0.0f ? (d - d0) / d0 : 0.0f);
    }
    return false;
}

void GameEventBehaviour::SingleTouch() {
    bool down = GameUtils::HasTouchDown();
    float now = Time::realtimeSinceStartup();
    if (down) {
        // After a multi-touch the finger that is left is tracked but starts no press, move or long
        // press until everything is lifted.
        if (_touchStatus == TouchStatus::MultiTouchDown) {
            _touchPosition = GameUtils::GetTouchPos();
            return;
        }
        glm::vec3 prev = _touchPosition;
        _touchPosition = GameUtils::GetTouchPos();
        // A stamp of 0 or -1 means no press is being timed. Setting -1 before the callback is what
        // limits the long press to one per press.
        if (_touchDownTimeStamp > 0.0f && now - _touchDownTimeStamp > kLongPressSeconds) {
            _touchDownTimeStamp = -1.0f;
            mLongPressBegan = true;
            OnLongPressBegin();
            if (IsDestroyed()) return;
        }
        if (_touchStatus == TouchStatus::TouchUp) {
            _touchDownTimeStamp = now;
            mLongPressBegan = false;
            // A release does not update the position, so prev is still where the previous touch
            // was last tracked. A release at 5.0 s and a press at 5.2 s, 10 pixels away, make a
            // double click.
            float jump = glm::distance(prev, _touchPosition);
            _touchStatus = TouchStatus::TouchDown;
            // Must come before OnTouchDown, since Dispatch reads _touchOnUi for subscribers with
            // blockByUi. It runs once per press, so dragging onto or off UI changes nothing.
            UpdateTouchUIStatus();
            OnTouchDown();
            if (IsDestroyed()) return;
            // Only after a release: the first press of a run, landing near the
            // corner where nothing was tracked yet, is no second tap.
            if (mReleased && jump < kDoubleClickPixels && now - _touchUpTimeStamp < kDoubleClickSeconds)
                OnTouchDoubleClicked();
            if (IsDestroyed()) return;
        }
        // Compared with the previous frame, so a drag of 0.8 pixels per frame reports no move
        // however far it goes.
        if (glm::distance(prev, _touchPosition) > kMovePixels) OnTouchMove();
        return;
    }
    if (_touchStatus == TouchStatus::TouchUp) return;
    bool wasMulti = _touchStatus == TouchStatus::MultiTouchDown;
    _touchStatus = TouchStatus::TouchUp;
    // A multi-touch release leaves the time stamp alone, so it cannot serve as the first tap of a
    // double click.
    if (!wasMulti) {
        _touchUpTimeStamp = now;
        mReleased = true;
    }
    if (wasMulti) {
        if (mLongPressBegan) OnLongPressEnd();
        if (!IsDestroyed()) OnTouchUp();
    } else {
        OnTouchUp();
        if (!IsDestroyed()) {
            if (mLongPressBegan) {
                OnLongPressEnd();
            } else {
                OnTouchClicked();
            }
        }
    }
    // Cleared because the long-press test runs before a new press is stamped: with a stamp of 10.0
    // left over, a press at 12.0 would begin a long press in its first frame. mLongPressBegan is
    // cleared only now, as the branches above read it.
    _touchDownTimeStamp = -1.0f;
    mLongPressBegan = false;
    // The next press finds out afresh; fingers that land together start a
    // gesture over no UI, not over whatever the last press began on.
    _touchOnUi = false;
}

void GameEventBehaviour::Update() {
    // Keeps the component alive until the frame's steps are done, even if a handler destroys it.
    auto keep = shared_from_this();
    if (GameUtils::HasEscapeTouchDown()) {
        EscapeStep();
        return;
    }
    if (!WheelOrMultiTouch() || IsDestroyed()) return;
    SingleTouch();
}

}  // namespace gs
