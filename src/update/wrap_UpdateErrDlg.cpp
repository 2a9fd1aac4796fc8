/*
 * Registers UpdateErrDlg with Lua under its own kTypeName, with four instance methods and one
 * field on top of its two bases, and sets no factory.
 */
#include "scripting/lua/ClassBuilder.h"
#include "update/UpdateErrDlg.h"
#include "update/Wraps.h"

namespace gs {

void RegisterUpdateErrDlg(lua_State* L) {
    lua::ClassBuilder<UpdateErrDlg>(L, UpdateErrDlg::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetError", &UpdateErrDlg::SetError)
        .Method("Retry", &UpdateErrDlg::Retry)
        .Method("Close", &UpdateErrDlg::Close)
        .Method("Cancel", &UpdateErrDlg::Cancel)
        .Field("info", &UpdateErrDlg::info);
}

}  // namespace gs
