/*
 * Looks up the scripts' sound table and its functions anew on each request and keeps neither; a
 * failed lookup gives an empty reference that the next step accepts, so Table, Function and Call
 * can be chained without checks between them.
 */
#include "scene/SoundManagerScript.h"

#include "engine/core/GameObject.h"
#include "scripting/lua/Binding.h"
#include "scripting/LuaManager.h"

namespace gs {

lua::LuaRef SoundManagerScript::Table() {
    LuaManager* lua = LuaManager::GetInstanceNotCreate();
    if (!lua) return {};
    lua::LuaRef table = lua::LuaRef::Global(lua->Env(), "SoundManager");
    return table.IsTable() ? table : lua::LuaRef();
}

lua::LuaRef SoundManagerScript::Function(const lua::LuaRef& table, std::string_view name) {
    if (!table.IsTable()) return {};
    lua::LuaRef fn = table.Get(name);
    return fn.IsFunction() ? fn : lua::LuaRef();
}

void SoundManagerScript::Call(const lua::LuaRef& fn, const lua::LuaRef& table, GameObject* go) {
    if (!fn || !table) return;
    // The table goes in as the first argument, as Lua's colon call passes self.
    lua::Call(fn.State(), fn, table, go);
}

}  // namespace gs
