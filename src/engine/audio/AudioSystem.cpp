/*
 * Holds the enabled sources, the listeners and the open mix in one shared state and moves them on
 * from a hook run at the start of a frame. The first source added or mix opened installs that
 * hook; listeners alone do not. Each frame the mix renders with the first listener before the
 * sources advance.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace gs {

namespace {
struct State {
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::unique_ptr<AudioMix> mix;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

void FrameStart() {
    auto& s = S();
    double dt = Time::deltaTime();
    if (s.mix) s.mix->Render(dt, s.sources, AudioSystem::Listener());
    for (AudioSource* source : s.sources) source->Advance(dt);
}

void Hook() {
    if (S().hooked) return;
    // Nothing clears the flag, so a later source or mix cannot install a second hook, which would
    // advance every source twice a frame.
    S().hooked = true;
    World::AddFrameStartHook(&FrameStart);
}
}  // namespace

void AudioSystem::Add(AudioSource* source) {
    Hook();
    auto& v = S().sources;
    if (std::find(v.begin(), v.end(), source) == v.end()) v.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) { std::erase(S().sources, source); }
const std::vector<AudioSource*>& AudioSystem::Sources() { return S().sources; }

void AudioSystem::AddListener(AudioListener* listener) {
    auto& v = S().listeners;
    if (std::find(v.begin(), v.end(), listener) == v.end()) v.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) { std::erase(S().listeners, listener); }
AudioListener* AudioSystem::Listener() { return S().listeners.empty() ? nullptr : S().listeners.front(); }

std::optional<std::string> AudioSystem::StartMix(const std::string& wavPath) {
    // Closing comes first, so a failed open leaves no mix at all.
    StopMix();
    std::string error;
    auto mix = AudioMix::Open(wavPath, &error);
    if (!mix) return error;
    S().mix = std::move(mix);
    Hook();
    return std::nullopt;
}

void AudioSystem::StopMix() {
    if (auto& mix = S().mix) {
        mix->Close();
        mix.reset();
    }
}

AudioMix* AudioSystem::Mix() { return S().mix.get(); }

}  // namespace gs
