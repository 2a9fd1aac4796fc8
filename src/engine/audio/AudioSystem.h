#pragma once
// The sources and listeners that are enabled, and what happens to them at
// the start of every frame: the mix, if one is open, renders the frame's time
// as they stood at the end of the last frame, then every playing source moves
// on by the same time. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gs {

class AudioListener;
class AudioMix;
class AudioSource;

class AudioSystem {
public:
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    // Enabled sources, in the order they were enabled.
    static const std::vector<AudioSource*>& Sources();

    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);
    // The first enabled listener, or nullptr.
    static AudioListener* Listener();

    // Opens the headless mix into a WAV file (see AudioMix); the reason when
    // it cannot be opened. A mix already open is finished first.
    static std::optional<std::string> StartMix(const std::string& wavPath);
    // Finishes the mix's file; idempotent.
    static void StopMix();
    static AudioMix* Mix();
};

}  // namespace gs
