/*
 * Exposes the gesture recogniser, its status enum and its two entry types to Lua. Calls that
 * change subscriptions go through to the C++ object, while the subscription map and the back-key
 * stack reach scripts as copies made on each read. Editing such a copy therefore leaves the
 * recogniser as it was.
 */
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "input/GameEventBehaviour.h"
#include "input/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"

namespace gs {

void RegisterGameEventBehaviour(lua_State* L) {
    using B = GameEventBehaviour;
    using E = B::GameEvent;
    // The underscore properties are bound to const getters alone, so scripts can watch the
    // recogniser's state but are given no setter for it.
    lua::ClassBuilder<B>(L, B::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("GetGameEventMap",
                [](const B& b) {
                    // A std::map sorts by identity, so the subscription order of the vector is
                    // lost here. AddGameEvent admits each identity once, so emplace drops no
                    // entry.
                    std::map<std::uint32_t, E> out;
                    for (const auto& [id, ev] : b.GetGameEventMap()) out.emplace(id, ev);
                    return out;
                })
        .Method("AddGameEvent",
                [](B& b, lua::LuaRef self, GameEventType type, GameEventCallBack cb, std::optional<bool> blockByUi) {
                    // A script may leave blockByUi out; the subscriber then also hears presses
                    // that began over UI.
                    b.AddGameEvent(std::move(self), type, std::move(cb), blockByUi.value_or(false));
                })
        .Method("RemoveGameEvent", [](B& b, GameEventCallBack cb) { b.RemoveGameEvent(cb); })
        .Method("AddEscapeEvent",
                [](B& b, lua::LuaRef self, EscapeEventCallBack cb) { b.AddEscapeEvent(std::move(self), std::move(cb)); })
        .Method("RemoveEscapeEvent", [](B& b, EscapeEventCallBack cb) { b.RemoveEscapeEvent(cb); })
        .Method("ClearEscapeEvent", &B::ClearEscapeEvent)
        .Property("_touchStatus", &B::GetTouchStatus)
        .Property("_touchPosition", &B::GetTouchPosition)
        .Property("_touchOnUi", &B::IsTouchOnUi)
        .Property("_touchDownTimeStamp", &B::GetTouchDownTimeStamp)
        .Property("_touchUpTimeStamp", &B::GetTouchUpTimeStamp)
        .Property("_multiTouchPositionOne", &B::GetMultiTouchPositionOne)
        .Property("_multiTouchPositionTwo", &B::GetMultiTouchPositionTwo)
        // Top first, as a stack lists itself.
        .Property("_escapeEventStack", [](const B& b) {
            // Handlers pushed as A, B, C come out as C, B, A. Entries that were unregistered but
            // not yet dropped are included, with bAvalible false.
            const auto& stack = b.GetEscapeEventStack();
            return std::vector<EscapeEvent>(stack.rbegin(), stack.rend());
        });
    using S = B::TouchStatus;
    lua::EnumBuilder<S>(L, "GameEventBehaviour.TouchStatus")
        .Value("TouchUp", S::TouchUp)
        .Value("TouchDown", S::TouchDown)
        .Value("MultiTouchDown", S::MultiTouchDown);
    // The fields are read-only: a subscription is changed by removing and adding it, not by
    // editing its entry.
    lua::ClassBuilder<E>(L, "GameEventBehaviour.GameEvent")
        .ReadOnlyField("self", &E::self)
        .ReadOnlyField("gameEventType", &E::gameEventType)
        .ReadOnlyField("callBack", &E::callBack)
        .ReadOnlyField("blockByUi", &E::blockByUi);
    lua::ClassBuilder<EscapeEvent>(L, "EscapeEvent")
        .ReadOnlyField("bAvalible", &EscapeEvent::bAvalible)
        .ReadOnlyField("self", &EscapeEvent::self)
        .ReadOnlyField("callBack", &EscapeEvent::callBack);
}

}  // namespace gs
