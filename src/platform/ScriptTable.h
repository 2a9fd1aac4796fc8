#pragma once
// A global table of the scripts and the calls the platform services make on
// it: the function is looked up by name when called and gets the table itself
// as first argument. Main thread only, like every Lua call.
#include <string>
#include <string_view>
#include <utility>

#include <lua.hpp>

#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

class ScriptTable {
public:
    // The global `name` of the game's Lua environment; empty when there is no
    // environment yet or the global is not a table.
    static ScriptTable Global(std::string_view name);

    bool Exists() const { return mTable.IsTable(); }
    lua_State* State() const { return mL; }
    const std::string& Name() const { return mName; }

    // True when the table has a function of that name.
    bool Has(std::string_view fn) const { return Exists() && mTable.Get(fn).IsFunction(); }

    // table:fn(args...). False, without a call, when the table or the
    // function is missing; false too when the script raised (the error went
    // to the environment's sink).
    template <class... Args>
    bool Call(std::string_view fn, Args&&... args) const {
        if (!Exists()) return false;
        lua::LuaRef f = mTable.Get(fn);
        if (!f.IsFunction()) return false;
        return lua::Call(mL, f, mTable, std::forward<Args>(args)...);
    }

    // Like Call, but a missing table or function is named in one error line.
    template <class... Args>
    bool CallOrReport(std::string_view fn, Args&&... args) const {
        if (!Has(fn)) {
            ReportMissing(fn);
            return false;
        }
        return Call(fn, std::forward<Args>(args)...);
    }

private:
    void ReportMissing(std::string_view fn) const;

    lua_State* mL = nullptr;
    std::string mName;
    lua::LuaRef mTable;
};

}  // namespace gs
