#pragma once
#include <lua.hpp>

namespace gs {
void RegisterGameUtils(lua_State* L);
// The widgets (after the engine's UI: they derive from its classes).
void RegisterUIWrapContent(lua_State* L);
void RegisterUIChatList(lua_State* L);
// CustomtLoopScrollRect, UIDragItem and UIDragView.
void RegisterCustomtLoopScrollRect(lua_State* L);
void RegisterPageView(lua_State* L);
}  // namespace gs
