#include "scripting/LuaManager.h"

#include "resources/ResourceManager.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRuntime.h"
#include "shell/LogManager.h"

namespace gs {

namespace {
LuaManager::Registrar& CurrentRegistrar() {
    static LuaManager::Registrar r;
    return r;
}
}  // namespace

void LuaManager::SetRegistrar(Registrar registrar) { CurrentRegistrar() = std::move(registrar); }

LuaManager::LuaManager() {
    // A manager made again in tests replaces the environment; in a game it is
    // made once and never closed.
    delete mEnv;
    mEnv = new lua::LuaState();
    mLuaMain = "frameworks.luamain";
    lua_State* L = mEnv->get();
    lua::SetErrorSink(L, [](const std::string& text) { LogManager::GetInstance().LogError(text); });
    lua::AddSearcher(L, [](std::string_view name) {
        return ResourceManager::GetInstance().LuaAssetCustomLoader(std::string(name));
    });
    lua::PinMessageHandler(L);  // for the frame loop's calls (CallFromHost)
    if (auto& reg = CurrentRegistrar()) reg(L);
}

void LuaManager::InitLuaMain() { lua::RunChunk(Env(), "require '" + mLuaMain + "'", "LuaMain"); }

void LuaManager::CleanUp() { lua::CollectReleased(Env()); }

}  // namespace gs
