#pragma once
// Plays one clip on top of itself as often as asked: each Play adds a sound
// source of its own to the object and removes it again once the clip has
// had its length to play, so earlier plays overlap later ones and nothing is
// left behind.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace gs {

class AudioSource;

class MutipleAudio : public Component {
public:
    static constexpr std::string_view kTypeName = "MutipleAudio";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: audioClip (an asset reference to a sound), volume.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    // Adds a source with audioClip and volume, starts it, and removes it
    // after the clip's length (a source already gone is left alone). Returns
    // the new source.
    AudioSource* Play();

    std::shared_ptr<AudioClip> audioClip;
    float volume = 1.0f;
};

}  // namespace gs
