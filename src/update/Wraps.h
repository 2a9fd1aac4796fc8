#pragma once
// Script registrations of the hot update (run from boot/ScriptSurface.cpp).
// The update runs and ends before the main script is loaded; its classes are
// there under their own names for scripts that use them afterwards.
#include <lua.hpp>

namespace gs {
void RegisterHttpDownload(lua_State* L);
void RegisterZipHandler(lua_State* L);
// UpdateManager (without GetInstance: scripts do not drive the update), its
// Status, and the Version, Pack and Patcher records.
void RegisterUpdateManager(lua_State* L);
void RegisterUpdateDlg(lua_State* L);
void RegisterUpdateErrDlg(lua_State* L);
}  // namespace gs
