#pragma once
namespace gs {
// Registers the audio module's component types with the ComponentRegistry
// and its reader of sound files in packs (audio clips).
void RegisterAudioComponents();
}  // namespace gs
