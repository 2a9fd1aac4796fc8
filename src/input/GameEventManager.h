#pragma once
// Where scripts subscribe to gestures and to the back key, and switch
// gesture events on and off. Every subscription goes to the
// GameEventBehaviour on the scene object "EventSystem", looked up again on
// each call; without one, the calls do nothing. Main thread.
#include "input/EscapeEvent.h"
#include "input/GameEventCallBack.h"
#include "input/GameEventType.h"
#include "shell/Singleton.h"

namespace gs {

class GameEventBehaviour;

class GameEventManager : public Singleton<GameEventManager> {
public:
    // Whether gesture events reach scripts; the back key works either way.
    bool enableEvent = true;

    void SetEventEnable(bool enable) { enableEvent = enable; }
    bool IsEventEnable() const { return enableEvent; }

    // The recogniser on the active object "EventSystem", or nullptr.
    GameEventBehaviour* GetGameEventBehaviour() const;

    void Subscriber(lua::LuaRef self, GameEventType gameEventType, GameEventCallBack callBack, bool blockByUi);
    void UnSubscriber(const GameEventCallBack& callBack);
    void RegistEscapeEvent(lua::LuaRef self, EscapeEventCallBack callBack);
    void UnRegistEscapeEvent(const EscapeEventCallBack& callBack);
    void ClearEscapeEvent();
};

}  // namespace gs
