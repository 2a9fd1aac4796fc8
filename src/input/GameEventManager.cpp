/*
 * Forwards subscriptions and back-key handlers to the recogniser component and keeps none of them
 * itself. They live in that component, so a new one starts without them, while enableEvent stays
 * with the manager.
 */
#include "input/GameEventManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "input/GameEventBehaviour.h"

namespace gs {

GameEventBehaviour* GameEventManager::GetGameEventBehaviour() const {
    GameObject* go = World::Main().Find("EventSystem");
    return go ? go->GetComponent<GameEventBehaviour>() : nullptr;
}

void GameEventManager::Subscriber(lua::LuaRef self, GameEventType gameEventType, GameEventCallBack callBack,
                                  bool blockByUi) {
    // Without a recogniser the subscription is dropped, not queued, so a script that subscribes
    // before "EventSystem" exists has to do it again.
    if (auto* geb = GetGameEventBehaviour()) geb->AddGameEvent(std::move(self), gameEventType, std::move(callBack), blockByUi);
}

void GameEventManager::UnSubscriber(const GameEventCallBack& callBack) {
    if (auto* geb = GetGameEventBehaviour()) geb->RemoveGameEvent(callBack);
}

void GameEventManager::RegistEscapeEvent(lua::LuaRef self, EscapeEventCallBack callBack) {
    if (auto* geb = GetGameEventBehaviour()) geb->AddEscapeEvent(std::move(self), std::move(callBack));
}

void GameEventManager::UnRegistEscapeEvent(const EscapeEventCallBack& callBack) {
    if (auto* geb = GetGameEventBehaviour()) geb->RemoveEscapeEvent(callBack);
}

void GameEventManager::ClearEscapeEvent() {
    if (auto* geb = GetGameEventBehaviour()) geb->ClearEscapeEvent();
}

}  // namespace gs
