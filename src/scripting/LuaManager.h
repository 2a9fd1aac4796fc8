#pragma once
// The one Lua environment of the process: created with its error sink into
// the log and its module loader into the script packs, then the main script
// runs once. Main thread only; the environment lives until the process ends.
#include <functional>
#include <string>
#include <vector>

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
    // to the sink; the call returns normally. A main module that no loader
    // finds is one error line naming where it was looked for (and the host's
    // hint), with Lua's list of tried paths at the debug level.
    void InitLuaMain();
    // What the host suggests when the main module is not found (its options).
    static void SetMainScriptHint(std::string hint);
    // A debugger hook called after each tick; it does nothing.
    void CheckBreakPoint() {}
    // The periodic clean-up step: frees the references C++ has let go of and
    // runs a collection step.
    void CleanUp();

    const std::string& GetLuaMain() const { return mLuaMain; }

    // Gives a running game the new code of the scripts at `scriptPaths`
    // (relative to the script directory, with the packs' ".txt":
    // "ui/dlg.txt"; module ui.dlg). A module that `require` has loaded is
    // dropped from package.loaded and required again; a live LuaBehaviour
    // bound to the script runs the new chunk. Either way the table the old
    // code made stays the one everybody holds and takes the new table's
    // functions (and fields it lacked), so its state and the references
    // other modules keep to it live on; new functions that name the new table
    // through an upvalue are pointed at the old one. Locals of the chunk start
    // afresh. A script that does not compile, that
    // raises, or that no longer returns a table writes one error line, and
    // the old code stays. Returns the names of the modules that took new
    // code, each once. Case is ignored when matching.
    std::vector<std::string> ReloadScripts(const std::vector<std::string>& scriptPaths);
    // Calls the global OnHotReload(modules) when the main script defines it.
    void CallHotReload(const std::vector<std::string>& modules);

    // What registers the script surface into a new environment (the host
    // installs the full list before the environment is made).
    using Registrar = std::function<void(lua_State*)>;
    static void SetRegistrar(Registrar registrar);

private:
    static std::string& MainScriptHint();

    static inline lua::LuaState* mEnv = nullptr;  // class-wide; never closed
    std::string mLuaMain;
};

}  // namespace gs
