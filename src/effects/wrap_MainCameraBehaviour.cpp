// The main camera's fitting as scripts see it: the zooms and the base size.
#include "effects/MainCameraBehaviour.h"
#include "effects/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

void RegisterMainCameraBehaviour(lua_State* L) {
    using C = MainCameraBehaviour;
    lua::ClassBuilder<C>(L, MainCameraBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("Resize", [](C& c) { c.Resize(); }, [](C& c, float args) { c.Resize(args); })
        .Method("ResizeBack", &C::ResizeBack)
        .Method("Revert", &C::Revert)
        .Method("ResetAll", &C::ResetAll)
        .Method("GetOrthographicSize", &C::GetOrthographicSize)
        .ReadOnlyField("orthographicSize", &C::orthographicSize);
}

}  // namespace gs
