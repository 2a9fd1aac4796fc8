#include <string>

#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/Userdata.h"
#include "ui/GameUtils.h"
#include "ui/Wraps.h"

namespace gs {

namespace {
struct GameUtilsTag {};

// nil, a destroyed engine object, or an expired handle.
int IsNull(lua_State* L) {
    lua_pushboolean(L, lua::IsNull(L, 1));
    return 1;
}
}  // namespace

void RegisterGameUtils(lua_State* L) {
    lua::ClassBuilder<GameUtilsTag>(L, "GameUtils")
        .Static("DecryptBytes", [](std::string bytes) { return GameUtils::DecryptBytes(bytes); })
        .Static("DecryptText", [](std::string text) { return GameUtils::DecryptText(text); })
        .Static("HasEscapeTouchDown", &GameUtils::HasEscapeTouchDown)
        .Static("HasMultipleTouchDown", &GameUtils::HasMultipleTouchDown)
        .Static("HasTouchDown", &GameUtils::HasTouchDown)
        .Static("GetTouchPos", &GameUtils::GetTouchPos);
    lua_getglobal(L, "GameUtils");
    lua_pushcfunction(L, &IsNull);
    lua_setfield(L, -2, "IsNull");
    lua_pop(L, 1);
}

}  // namespace gs
