// UIButtonEffectBehaviour as scripts see it: the scale tween it found, the
// two steps, and AddEvent with a Lua function (called with the pointer
// data).
#include "effects/TweenScaleBehaviour.h"
#include "effects/UIButtonEffectBehaviour.h"
#include "effects/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

void RegisterUIButtonEffectBehaviour(lua_State* L) {
    using B = UIButtonEffectBehaviour;
    lua::ClassBuilder<B>(L, B::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("m_TweenScale", &B::m_TweenScale)
        .Method("AddEvent",
                [](B& b, EventTriggerType kind, lua::Callback<void(PointerEventData)> fn) {
                    if (!fn) return;
                    b.AddEvent(kind, [fn](PointerEventData& d) { fn(d); });
                })
        .Method("ButtonPressEvent", &B::ButtonPressEvent)
        .Method("ButtonUpEvent", &B::ButtonUpEvent);
}

}  // namespace gs
