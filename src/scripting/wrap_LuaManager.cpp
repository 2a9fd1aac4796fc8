#include "scripting/LuaManager.h"
#include "scripting/Wraps.h"
#include "scripting/lua/ClassBuilder.h"

namespace gs {

void RegisterLuaManager(lua_State* L) {
    lua::ClassBuilder<LuaManager>(L, "LuaManager")
        .Singleton()
        .Method("InitLuaMain", &LuaManager::InitLuaMain)
        .Method("CheckBreakPoint", &LuaManager::CheckBreakPoint)
        .Property("mLuaMain", &LuaManager::GetLuaMain);
}

}  // namespace gs
