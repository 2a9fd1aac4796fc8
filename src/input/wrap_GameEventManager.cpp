/*
 * Exposes the gesture kinds, the event arguments and the subscription manager to Lua. Scripts
 * subscribe through the manager, which passes each call on to the recogniser, and subscribed
 * functions receive a GameEventArgs.
 */
#include <optional>

#include "input/GameEventBehaviour.h"
#include "input/GameEventManager.h"
#include "input/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"

namespace gs {

void RegisterGameEventManager(lua_State* L) {
    using T = GameEventType;
    // Each kind is listed by hand, so one added to the C++ enum needs its own line here before
    // scripts can name it.
    lua::EnumBuilder<T>(L, "GameEventType")
        .Value("TouchDown", T::TouchDown)
        .Value("TouchUp", T::TouchUp)
        .Value("Click", T::Click)
        .Value("DoubleClick", T::DoubleClick)
        .Value("Move", T::Move)
        .Value("Zoom", T::Zoom)
        .Value("LongPressBegin", T::LongPressBegin)
        .Value("LongPressEnd", T::LongPressEnd);
    lua::ClassBuilder<GameEventArgs>(L, "GameEventArgs")
        .Constructor<void()>()
        .Field("position", &GameEventArgs::position)
        .Field("zoom", &GameEventArgs::zoom);
    using M = GameEventManager;
    // The enableEvent field and SetEventEnable write the same flag, so scripts may use either.
    lua::ClassBuilder<M>(L, "GameEventManager")
        .Singleton()
        .Field("enableEvent", &M::enableEvent)
        .Method("SetEventEnable", &M::SetEventEnable)
        .Method("IsEventEnable", &M::IsEventEnable)
        .Method("GetGameEventBehaviour", &M::GetGameEventBehaviour)
        .Method("Subscriber",
                [](M& m, lua::LuaRef self, GameEventType type, GameEventCallBack cb, std::optional<bool> blockByUi) {
                    // An omitted blockByUi counts as false here, just as in the recogniser's own
                    // AddGameEvent binding.
                    m.Subscriber(std::move(self), type, std::move(cb), blockByUi.value_or(false));
                })
        .Method("UnSubscriber", [](M& m, GameEventCallBack cb) { m.UnSubscriber(cb); })
        .Method("RegistEscapeEvent",
                [](M& m, lua::LuaRef self, EscapeEventCallBack cb) { m.RegistEscapeEvent(std::move(self), std::move(cb)); })
        .Method("UnRegistEscapeEvent", [](M& m, EscapeEventCallBack cb) { m.UnRegistEscapeEvent(cb); })
        .Method("ClearEscapeEvent", &M::ClearEscapeEvent);
}

}  // namespace gs
