/*
 * Exposes ZipHandler and its ProcessItem records to Lua. Scripts get the handler through
 * GetInstance, which hands back a reference instead of a new object, and call the unpacking
 * methods on it.
 */
#include <string>

#include "scripting/lua/ClassBuilder.h"
#include "update/Wraps.h"
#include "update/ZipHandler.h"

namespace gs {

void RegisterZipHandler(lua_State* L) {
    lua::ClassBuilder<ProcessItem>(L, "ProcessItem")
        .Factory([] { return ProcessItem(); }, [](double need) { return ProcessItem(need); })
        .Field("NeedHandleCount", &ProcessItem::NeedHandleCount)
        .Field("HadHandleCount", &ProcessItem::HadHandleCount)
        .Field("HandledFiles", &ProcessItem::HandledFiles);
    using Z = ZipHandler;
    lua::ClassBuilder<Z>(L, "ZipHandler")
        .Static("GetInstance", []() -> Z& { return Z::GetInstance(); })
        .Property("IsKeepPath", &Z::IsKeepPath)
        // A table from key to a copy of each record.
        .Property("ProcessItems", [](lua_State* S, const Z& z) {
            // No array slots and one hash slot per record, so filling the table does not make it
            // grow.
            lua_createtable(S, 0, static_cast<int>(z.ProcessItems.size()));
            for (const auto& [key, item] : z.ProcessItems) {
                lua::Stack<ProcessItem>::Push(S, item);
                // The table is at -2, below the item just pushed. The call pops the item, so each
                // round ends with the table on top again.
                lua_setfield(S, -2, key.c_str());
            }
            return lua::Pushed{1};
        })
        .Method("UnpackAll", &Z::UnpackAll)
        .Method("UnpackFiles", &Z::UnpackFiles)
        .Method("AddOneAndReport", &Z::AddOneAndReport)
        .Method("GetZipFileCount", &Z::GetZipFileCount);
}

}  // namespace gs
