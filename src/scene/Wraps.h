#pragma once
#include <lua.hpp>

namespace gs {
// AudioController, ButtonSound (with SoundType) and MutipleAudio (after the
// engine's audio and UI classes).
void RegisterAudioHelpers(lua_State* L);
void RegisterLinkPuzzleBehaviour(lua_State* L);
// WalkByPathBehaviour with State, PathInfo and ActionInfo.
void RegisterWalkByPathBehaviour(lua_State* L);
}  // namespace gs
