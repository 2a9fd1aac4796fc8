#pragma once
// Script registrations of the scripting host and of the engine basics (run
// from boot/ScriptSurface.cpp).
#include <lua.hpp>

namespace gs {
// Engine values first: the engine objects' members push them.
void RegisterEngineValues(lua_State* L);
void RegisterEngineCore(lua_State* L);
// Materials, sprites, renderers, rays and physics, the rig stand-in.
void RegisterEngineRender(lua_State* L);
// The random source, curves, clips, animators, particle systems and lights.
void RegisterEngineAnimation(lua_State* L);
void RegisterEngineServices(lua_State* L);
void RegisterEngineRoutine(lua_State* L);
void RegisterSystem(lua_State* L);
void RegisterLuaManager(lua_State* L);
// LuaDebugTool (inspection for script debuggers).
void RegisterLuaDebugTool(lua_State* L);
void RegisterEngineUI(lua_State* L);
// The UI toolkit: layout, canvas scaling, texts, scroll views (after RegisterEngineUI).
void RegisterEngineUIKit(lua_State* L);
void RegisterLuaBehaviour(lua_State* L);
// Audio clips, sources and the listener.
void RegisterEngineAudio(lua_State* L);
}  // namespace gs
