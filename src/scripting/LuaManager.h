#pragma once
// The one Lua environment of the process: created with its error sink into
// the log and its module loader into the script packs, then the main script
// runs once. Main thread only; the environment lives until the process ends.
#include <functional>
#include <string>

#include <lua.hpp>

#include "scripting/lua/LuaState.h"
#include "shell/Singleton.h"

namespace gs {

class LuaManager : public Singleton<LuaManager> {
public:
    // Creates the environment, sets the sink to LogManager.LogError, adds the
    // loader that calls ResourceManager.LuaAssetCustomLoader, and registers
    // the script surface.
    LuaManager();

    lua_State* Env() const { return mEnv->get(); }

    // require 'frameworks.luamain' under the chunk name "LuaMain". Errors go
    // to the sink; the call returns normally.
    void InitLuaMain();
    // A debugger hook called after each tick; it does nothing.
    void CheckBreakPoint() {}
    // The periodic clean-up step: frees the references C++ has let go of and
    // runs a collection step.
    void CleanUp();

    const std::string& GetLuaMain() const { return mLuaMain; }

    // What registers the script surface into a new environment (the host
    // installs the full list before the environment is made).
    using Registrar = std::function<void(lua_State*)>;
    static void SetRegistrar(Registrar registrar);

private:
    static inline lua::LuaState* mEnv = nullptr;  // class-wide; never closed
    std::string mLuaMain;
};

}  // namespace gs
