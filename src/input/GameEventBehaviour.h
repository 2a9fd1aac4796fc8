#pragma once
// The gesture recogniser: turns this frame's touches, primary mouse button
// and wheel into the game's gesture events and hands each to the Lua
// functions subscribed for its kind; it also keeps the back-key stack. It
// sits on the scene object "EventSystem", where GameEventManager finds it.
//
// Every frame, in this order:
//  1. The back key went down: the top handler of the back-key stack that is
//     still registered is called (marked entries on top are dropped first),
//     and nothing else happens in this frame.
//  2. Desktop profiles (windows, editor): a wheel movement beyond 0.001 is a
//     zoom by the axis. Devices: with two or more touches the status is
//     MultiTouchDown; with exactly two, their positions are stored in the
//     frame either lands, and in a frame either moves the zoom is the
//     relative change of their distance since then (0 when they landed on
//     one point). Devices with two or more touches stop here.
//  3. One finger or the mouse (GameUtils.HasTouchDown, GetTouchPos):
//     - first frame of a press: touch down, then a double click when it is
//       within 0.3 s of the last one-finger release and 30 pixels of where
//       that press was last tracked (never before the first release); it is
//       over UI when the UI event system finds an element under it;
//     - while held: a long-press begin once it has been held 0.5 s (once
//       per press); a move whenever the position changed by more than a
//       pixel (also right after a touch down that landed away from the last
//       tracked position);
//     - release of one finger: touch up, then a long-press end when a long
//       press began, else a click;
//     - release of a two-finger gesture: a long-press end when one began
//       during the press, then touch up; no click.
// Subscriptions with blockByUi get nothing of a press that began over UI,
// but zooms still. Nothing reaches scripts while GameEventManager's
// enableEvent is false; the state follows the touches all the same. The
// back-key step does not look at enableEvent.
//
// A callback may subscribe, unsubscribe or touch the back-key stack: the
// dispatch works on a copy of who is due and skips those unsubscribed on
// the way. A callback that destroys this component ends the frame's step.
#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "input/EscapeEvent.h"
#include "input/GameEventCallBack.h"
#include "input/GameEventType.h"

namespace gs {

class GameEventBehaviour : public Component {
public:
    enum class TouchStatus { TouchUp = 0, TouchDown = 1, MultiTouchDown = 2 };

    struct GameEvent {
        lua::LuaRef self;
        GameEventType gameEventType = GameEventType::TouchDown;
        GameEventCallBack callBack;
        bool blockByUi = false;
    };
    // Callback identity to subscription, in subscription order.
    using GameEventMap = std::vector<std::pair<std::uint32_t, GameEvent>>;

    static constexpr std::string_view kTypeName = "GameEventBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }

    const GameEventMap& GetGameEventMap() const { return _gameEventMap; }
    // Subscribes; nothing without a callback or when the callback's
    // function is already subscribed (for any kind: the first stays).
    void AddGameEvent(lua::LuaRef self, GameEventType gameEventType, GameEventCallBack callBack, bool blockByUi);
    // Unsubscribes the callback's function, if it is subscribed.
    void RemoveGameEvent(const GameEventCallBack& callBack);

    // Pushes a handler (the same function may be pushed more than once).
    void AddEscapeEvent(lua::LuaRef self, EscapeEventCallBack callBack);
    // Pops the top entry when it has the callback's function, else marks the
    // highest registered entry that has it. Console errors "in callback is
    // null" (no callback) and "stack callBack is null" (the top entry has
    // none) change nothing.
    void RemoveEscapeEvent(const EscapeEventCallBack& callBack);
    void ClearEscapeEvent() { _escapeEventStack.clear(); }
    const std::vector<EscapeEvent>& GetEscapeEventStack() const { return _escapeEventStack; }

    // The recogniser's state, as the frame steps left it.
    TouchStatus GetTouchStatus() const { return _touchStatus; }
    glm::vec3 GetTouchPosition() const { return _touchPosition; }
    bool IsTouchOnUi() const { return _touchOnUi; }
    float GetTouchDownTimeStamp() const { return _touchDownTimeStamp; }
    float GetTouchUpTimeStamp() const { return _touchUpTimeStamp; }
    glm::vec3 GetMultiTouchPositionOne() const { return _multiTouchPositionOne; }
    glm::vec3 GetMultiTouchPositionTwo() const { return _multiTouchPositionTwo; }

    void Update() override;

    // The steps of a frame, each a no-op for scripts while events are off.
    void UpdateTouchUIStatus();
    void OnTouchDown() { Dispatch(GameEventType::TouchDown, 0.0f); }
    void OnTouchUp() { Dispatch(GameEventType::TouchUp, 0.0f); }
    void OnTouchClicked() { Dispatch(GameEventType::Click, 0.0f); }
    void OnTouchDoubleClicked() { Dispatch(GameEventType::DoubleClick, 0.0f); }
    void OnTouchMove() { Dispatch(GameEventType::Move, 0.0f); }
    void OnLongPressBegin() { Dispatch(GameEventType::LongPressBegin, 0.0f); }
    void OnLongPressEnd() { Dispatch(GameEventType::LongPressEnd, 0.0f); }
    void OnTouchZoom(float zoom) { Dispatch(GameEventType::Zoom, zoom); }

private:
    void Dispatch(GameEventType kind, float zoom);
    void EscapeStep();
    // False when the step must end: a device with two or more touches.
    bool WheelOrMultiTouch();
    void SingleTouch();
    GameEventMap::iterator Find(std::uint32_t identity);

    GameEventMap _gameEventMap;
    std::vector<EscapeEvent> _escapeEventStack;  // top at the back
    TouchStatus _touchStatus = TouchStatus::TouchUp;
    glm::vec3 _touchPosition{0.0f};
    bool _touchOnUi = false;
    float _touchDownTimeStamp = 0.0f;
    float _touchUpTimeStamp = 0.0f;
    glm::vec3 _multiTouchPositionOne{0.0f};
    glm::vec3 _multiTouchPositionTwo{0.0f};
    bool mLongPressBegan = false;  // during the current press
    bool mReleased = false;        // a one-finger press has ended since start
};

}  // namespace gs
