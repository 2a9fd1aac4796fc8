// The object fades as scripts see them.
#include "effects/FadeColorBehaviour.h"
#include "effects/Live2dFadeBehaviour.h"
#include "engine/render/Material.h"
#include "engine/rig/CubismRenderController.h"
#include "effects/Wraps.h"
#include "scripting/Color.h"
#include "scripting/lua/Binding.h"

namespace gs {

void RegisterObjectFades(lua_State* L) {
    using F = FadeColorBehaviour;
    // SetColor goes through a lambda because scripts pass a Color while the component takes a
    // vector. The three offsets are bound as fields, which scripts may write; _faded, _fadeProg
    // and _bHasSkip get only a getter, so a script cannot set them by assignment.
    lua::ClassBuilder<F>(L, F::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetFadeProg", &F::SetFadeProg)
        .Method("SetFaded", &F::SetFaded)
        .Method("SkipFade", &F::SkipFade)
        .Method("SetColor", [](F& f, const Color& c) { f.SetColor(c.ToVec4()); })
        .Method("GetMaterial", [](const F& f) { return f.GetMaterial(); })
        .Field("_hueOffset", &F::_hueOffset)
        .Field("_saturationOffset", &F::_saturationOffset)
        .Field("_valueOffset", &F::_valueOffset)
        .Property("_faded", [](const F& f) { return f._faded; })
        .Property("_fadeProg", [](const F& f) { return f._fadeProg; })
        .Property("_bHasSkip", [](const F& f) { return f._bHasSkip; });
    using T = Live2dFadeBehaviour;
    // Bound separately from the class above, with fewer members: there is no fade progress or skip
    // here. The script name _crc stands for the C++ member crc.
    lua::ClassBuilder<T>(L, Live2dFadeBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetFaded", &T::SetFaded)
        .Method("SetColor", [](T& t, const Color& c) { t.SetColor(c.ToVec4()); })
        .Property("_faded", [](const T& t) { return t._faded; })
        .Property("_crc", &T::crc);
}

}  // namespace gs
