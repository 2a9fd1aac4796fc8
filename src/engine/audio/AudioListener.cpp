/*
 * Enlists listeners with the audio system while they are enabled and keeps one gain shared by them
 * all.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace gs {

namespace {
float gVolume = 1.0f;
}

void AudioListener::OnEnable() { AudioSystem::AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }

float AudioListener::volume() { return gVolume; }
// NaN is silenced first, because clamp would let it through.
void AudioListener::SetVolume(float volume) { gVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace gs
