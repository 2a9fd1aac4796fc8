#include "boot/ScriptSurface.h"

namespace gs {

void RegisterScriptSurface(lua_State* L) {
    (void)L;
}

}  // namespace gs
