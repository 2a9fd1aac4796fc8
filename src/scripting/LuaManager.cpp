#include "scripting/LuaManager.h"

#include <algorithm>

#include "engine/core/AsciiCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "resources/ResourceManager.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRuntime.h"
#include "shell/LogManager.h"

namespace gs {

namespace {
// An error text on one line, without the traceback: a reload failure is one
// log line.
std::string OneLine(std::string text) {
    if (auto tb = text.find("\nstack traceback:"); tb != std::string::npos) text.erase(tb);
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\t' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

void ReloadFailed(const std::string& what, const std::string& why) {
    LogManager::GetInstance().LogError("[LuaManager]: reload of " + what + " failed, the old code stays: " + OneLine(why));
}

// The table at `into` takes the functions of the table at `from`, and the
// other fields it does not have: the old table's state stays. A new function
// that names the new table through an upvalue (`local M = {} ... M.count`)
// is pointed at the old one, so state and code meet in one table; closures
// of one chunk share that upvalue, so its local helpers follow.
void TakeNewCode(lua_State* L, int into, int from) {
    into = lua_absindex(L, into);
    from = lua_absindex(L, from);
    lua_pushnil(L);
    while (lua_next(L, from) != 0) {
        bool take = lua_type(L, -1) == LUA_TFUNCTION;
        if (take) {
            for (int i = 1; lua_getupvalue(L, -1, i) != nullptr; ++i) {
                bool self = lua_rawequal(L, -1, from);
                lua_pop(L, 1);
                if (self) {
                    lua_pushvalue(L, into);
                    lua_setupvalue(L, -2, i);
                }
            }
        } else {
            lua_pushvalue(L, -2);
            take = lua_rawget(L, into) == LUA_TNIL;
            lua_pop(L, 1);
        }
        if (take) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, into);  // pops the key's copy and the value
        } else {
            lua_pop(L, 1);
        }
    }
}

// Pushes package.loaded; false (nothing pushed) when a script has done away
// with it. Raw reads: a strict-mode metatable on the globals must not raise
// here, outside any protected call.
bool PushLoaded(lua_State* L) {
    lua_pushglobaltable(L);
    lua_pushliteral(L, "package");
    bool ok = lua_rawget(L, -2) == LUA_TTABLE;
    if (ok) {
        lua_pushliteral(L, "loaded");
        ok = lua_rawget(L, -2) == LUA_TTABLE;
        lua_replace(L, -3);
    }
    lua_pop(L, 1);
    if (!ok) lua_pop(L, 1);
    return ok;
}

// Requires module `key` again, the module cache having forgotten it. False
// (reported) when the new code fails; the cache then holds the old value.
bool RequireAgain(lua_State* L, const std::string& key, const std::string& what) {
    const int top = lua_gettop(L);
    if (!PushLoaded(L)) {
        ReloadFailed(what, "package.loaded is gone");
        return false;
    }
    const int loaded = lua_gettop(L);
    auto setLoaded = [&](int absIdx) {
        lua_pushstring(L, key.c_str());
        lua_pushvalue(L, absIdx);
        lua_rawset(L, loaded);
    };
    lua_pushstring(L, key.c_str());
    lua_rawget(L, loaded);  // the old value
    const int old = lua_gettop(L);
    lua_pushstring(L, key.c_str());
    lua_pushnil(L);
    lua_rawset(L, loaded);
    lua_pushglobaltable(L);
    lua_pushliteral(L, "require");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    lua_pushstring(L, key.c_str());
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
        std::string why = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
        setLoaded(old);
        lua_settop(L, top);
        ReloadFailed(what, why);
        return false;
    }
    if (lua_type(L, old) == LUA_TTABLE) {
        if (lua_type(L, -1) != LUA_TTABLE) {
            setLoaded(old);
            lua_settop(L, top);
            ReloadFailed(what, "the module no longer returns a table");
            return false;
        }
        TakeNewCode(L, old, -1);
        setLoaded(old);
    }
    lua_settop(L, top);
    return true;
}

// The keys of package.loaded that name `module`, ignoring case.
std::vector<std::string> LoadedKeys(lua_State* L, const std::string& module) {
    std::vector<std::string> keys;
    const std::string want = AsciiLower(module);
    if (!PushLoaded(L)) return keys;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && AsciiLower(lua_tostring(L, -2)) == want) keys.emplace_back(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return keys;
}

std::vector<LuaBehaviour*> BoundTo(const std::string& scriptPath) {
    std::vector<LuaBehaviour*> out;
    const std::string want = AsciiLower(scriptPath);
    for (const auto& root : World::Main().Roots())
        for (LuaBehaviour* lb : root->GetComponentsInChildren<LuaBehaviour>(true))
            if (lb->GetLuaModule().IsTable() && AsciiLower(lb->mLuaScript) == want) out.push_back(lb);
    return out;
}

// Runs the script's chunk anew for each component bound to it, and hands
// each the new functions. False when the new code failed (reported once).
bool RebindComponents(lua_State* L, const std::string& module, const std::vector<LuaBehaviour*>& bound) {
    for (LuaBehaviour* lb : bound) {
        std::string name;
        std::string source = ResourceManager::GetInstance().LoadLuaScript(lb->mLuaScript, name);
        if (source.empty()) {
            ReloadFailed(module, "the script is missing or empty");
            return false;
        }
        std::string error;
        auto results = lua::TryRunChunk(L, source, name, error);
        if (!results) {
            ReloadFailed(module, error);
            return false;
        }
        if (results->empty() || !results->front().IsTable()) {
            ReloadFailed(module, "the module no longer returns a table");
            return false;
        }
        const lua::LuaRef& fresh = results->front();
        lb->GetLuaModule().Push(L);
        fresh.Push(L);
        TakeNewCode(L, -2, -1);
        lua_pop(L, 2);
        lb->ReadModuleFunctions();
    }
    return true;
}
}  // namespace

namespace {
LuaManager::Registrar& CurrentRegistrar() {
    static LuaManager::Registrar r;
    return r;
}
}  // namespace

void LuaManager::SetRegistrar(Registrar registrar) { CurrentRegistrar() = std::move(registrar); }

std::string& LuaManager::MainScriptHint() {
    static std::string hint;
    return hint;
}

void LuaManager::SetMainScriptHint(std::string hint) { MainScriptHint() = std::move(hint); }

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

void LuaManager::InitLuaMain() {
    std::string error;
    if (lua::TryRunChunk(Env(), "require '" + mLuaMain + "'", "LuaMain", error)) return;
    // Lua's answer for a module no searcher found lists every path it tried,
    // twenty lines that hide the one that matters: where the packs were
    // looked for.
    const std::string firstLine = error.substr(0, error.find('\n'));
    if (firstLine.find("module '" + mLuaMain + "' not found:") != std::string::npos) {
        std::string line = "main script " + mLuaMain + " not found: looked for " +
                           ResourceManager::DescribeScriptSearch(mLuaMain);
        if (!MainScriptHint().empty()) line += "; " + MainScriptHint();
        LogManager::GetInstance().LogError(line);
        LogManager::GetInstance().LogDebug(error);
        return;
    }
    lua::ReportError(Env(), error);
}

std::vector<std::string> LuaManager::ReloadScripts(const std::vector<std::string>& scriptPaths) {
    lua_State* L = Env();
    std::vector<std::string> done;
    std::vector<std::string> seen;
    for (const std::string& path : scriptPaths) {
        if (std::find(seen.begin(), seen.end(), AsciiLower(path)) != seen.end()) continue;
        seen.push_back(AsciiLower(path));
        std::string module = path.size() > 4 && AsciiLower(path.substr(path.size() - 4)) == ".txt"
                                 ? path.substr(0, path.size() - 4)
                                 : path;
        std::replace(module.begin(), module.end(), '/', '.');

        bool reloaded = false, failed = false;
        for (const std::string& key : LoadedKeys(L, module)) {
            if (RequireAgain(L, key, module)) {
                reloaded = true;
            } else {
                failed = true;
                break;
            }
        }
        auto bound = BoundTo(path);
        if (!failed && !bound.empty()) {
            if (RebindComponents(L, module, bound)) reloaded = true;
        }
        if (reloaded && std::find(done.begin(), done.end(), module) == done.end()) done.push_back(module);
    }
    return done;
}

void LuaManager::CallHotReload(const std::vector<std::string>& modules) {
    lua::LuaRef fn = lua::LuaRef::Global(Env(), "OnHotReload");
    if (fn.IsFunction()) lua::Call(Env(), fn, modules);
}

void LuaManager::CleanUp() { lua::CollectReleased(Env()); }

}  // namespace gs
