/*
 * Looks up the script function at destruction and calls it with its table as self, checking each
 * step.
 */
#include "ui/UISystemBehaviour.h"

#include "scripting/LuaManager.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

void UISystemBehaviour::OnDestroy() {
    // Does not create a manager just for this call during shutdown.
    LuaManager* lua = LuaManager::GetInstanceNotCreate();
    if (!lua || !lua->Env()) return;
    lua::LuaRef table = lua::LuaRef::Global(lua->Env(), "LuaUiManager");
    if (table.Type() != LUA_TTABLE) return;
    lua::LuaRef fn = table.Get("ClearGameWindows");
    if (fn.Type() != LUA_TFUNCTION) return;
    lua::Call(lua->Env(), fn, table);
}

}  // namespace gs
