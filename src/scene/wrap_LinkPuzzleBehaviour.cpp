// LinkPuzzleBehaviour as scripts see it: its end points and its timing.
#include "scene/LinkPuzzleBehaviour.h"
#include "scene/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

void RegisterLinkPuzzleBehaviour(lua_State* L) {
    using T = LinkPuzzleBehaviour;
    lua::ClassBuilder<T>(L, T::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("EndPosition", &T::EndPosition)
        .Field("StartPosition", &T::StartPosition)
        .Field("ColCount", &T::ColCount)
        .Field("RowCount", &T::RowCount)
        .Field("SpaceTime", &T::SpaceTime);
}

}  // namespace gs
