// The object fades as scripts see them.
#include "effects/Live2dFadeBehaviour.h"
#include "engine/rig/CubismRenderController.h"
#include "effects/Wraps.h"
#include "scripting/Color.h"
#include "scripting/lua/Binding.h"

namespace gs {

void RegisterObjectFades(lua_State* L) {
    using T = Live2dFadeBehaviour;
    lua::ClassBuilder<T>(L, Live2dFadeBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetFaded", &T::SetFaded)
        .Method("SetColor", [](T& t, const Color& c) { t.SetColor(c.ToVec4()); })
        .Property("_faded", [](const T& t) { return t._faded; })
        .Property("_crc", &T::crc);
}

}  // namespace gs
