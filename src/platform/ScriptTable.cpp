/*
 * Binds a script table by name and reports calls that cannot be made. Global fills the name first,
 * so even an empty result can say in ReportMissing which table was wanted.
 */
#include "platform/ScriptTable.h"

#include "scripting/LuaManager.h"
#include "shell/LogManager.h"

namespace gs {

ScriptTable ScriptTable::Global(std::string_view name) {
    ScriptTable t;
    t.mName = std::string(name);
    // Asking before the scripts run must not make an environment of its own.
    LuaManager* lua = LuaManager::GetInstanceNotCreate();
    if (!lua) return t;
    // Set before the table test: State can be non-null while Exists is false.
    t.mL = lua->Env();
    lua::LuaRef ref = lua::LuaRef::Global(t.mL, name);
    if (ref.IsTable()) t.mTable = std::move(ref);
    return t;
}

void ScriptTable::ReportMissing(std::string_view fn) const {
    std::string what = Exists() ? "\"" + mName + "\" has no function \"" + std::string(fn) + "\""
                                : "no global table \"" + mName + "\"";
    LogManager::GetInstance().LogError(what + "; " + std::string(fn) + " skipped");
}

}  // namespace gs
