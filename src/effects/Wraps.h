#pragma once
#include <lua.hpp>

namespace gs {
// The effect components as scripts see them (after the engine's classes).
void RegisterTweenBehaviours(lua_State* L);
// PostEffect and OVRScreenFadeBehaviour.
void RegisterScreenFades(lua_State* L);
// FadeColorBehaviour and Live2dFadeBehaviour.
void RegisterObjectFades(lua_State* L);
// ParticleMovementBehaviour, ParticleRotationBehaviour, ParticleAndAnimPlayBehaviour.
void RegisterParticleBehaviours(lua_State* L);
void RegisterMainCameraBehaviour(lua_State* L);
void RegisterUIButtonEffectBehaviour(lua_State* L);
}  // namespace gs
