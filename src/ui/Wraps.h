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
// CustomMask and TutorialUIHeightLight.
void RegisterCustomMask(lua_State* L);
// CheckInputLength and SplitType.
void RegisterCheckInputLength(lua_State* L);
// Progressbar, CustomMatImage, CustomScrollRect, ReorderBaseUI,
// UISystemBehaviour, UICameraBehaviour, CubismUIAspector, CommonSelector.
void RegisterSmallUIComponents(lua_State* L);
}  // namespace gs
