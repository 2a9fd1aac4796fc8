#include "scripting/LuaManager.h"
#include "scripting/Wraps.h"
#include "scripting/lua/ClassBuilder.h"

namespace gs {

void RegisterLuaManager(lua_State* L) {
    lua::ClassBuilder<LuaManager>(L, "LuaManager")
        .Singleton()
        .Method("InitLuaMain", &LuaManager::InitLuaMain)
        .Method("CheckBreakPoint", &LuaManager::CheckBreakPoint)
        .Property("mLuaMain", &LuaManager::GetLuaMain)
        // The environment as a script knows it: its global table.
        .Property("Env", [](lua_State* S, const LuaManager&) {
            lua_pushglobaltable(S);
            return lua::Pushed{1};
        });
}

}  // namespace gs
