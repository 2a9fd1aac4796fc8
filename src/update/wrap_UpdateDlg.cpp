/*
 * Registers UpdateDlg with Lua under the class's own kTypeName, with two static functions and four
 * fields; it sets no factory, so this binding gives scripts no constructor.
 */
#include "scripting/lua/ClassBuilder.h"
#include "update/UpdateDlg.h"
#include "update/Wraps.h"

namespace gs {

void RegisterUpdateDlg(lua_State* L) {
    lua::ClassBuilder<UpdateDlg>(L, UpdateDlg::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Static("GetDownloadPackStr", &UpdateDlg::GetDownloadPackStr)
        .Static("GetUnzipStr", &UpdateDlg::GetUnzipStr)
        .Field("mLocalVerObj", &UpdateDlg::mLocalVerObj)
        .Field("mRemoteVerObj", &UpdateDlg::mRemoteVerObj)
        .Field("mUpdateStatus", &UpdateDlg::mUpdateStatus)
        .Field("mProgress", &UpdateDlg::mProgress);
}

}  // namespace gs
