#pragma once
// Plays a clip on its object. Playback is kept here, by the frame clock: a
// playing source's time advances by each frame's time at the start of the
// frame, and a source that is not looping stops at its clip's end. The
// headless mix (AudioMix), when there is one, follows what the sources say.
//
// Gain: volume, split by spatialBlend between a part heard as it is (2D) and
// a part that falls off with the distance from the listener (3D): by
// minDistance / distance (Logarithmic) or linearly from 1 at minDistance to 0
// at maxDistance (Linear), the distance held within [minDistance,
// maxDistance].
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace gs {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: clip (an asset reference), volume, loop, playOnAwake, mute,
    // spatialBlend, rolloffMode (0 Logarithmic, 1 Linear), minDistance,
    // maxDistance.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // With playOnAwake and a clip, enabling plays; disabling stops.
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<AudioClip>& clip() const { return mClip; }
    // A different clip stops the playback.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // 0 to 1 (values outside are pulled in).
    float volume() const { return mVolume; }
    void SetVolume(float volume);
    // 0 (2D) to 1 (3D).
    float spatialBlend() const { return mSpatialBlend; }
    void SetSpatialBlend(float blend);
    // Not below 0.
    float minDistance() const { return mMinDistance; }
    void SetMinDistance(float distance);
    float maxDistance() const { return mMaxDistance; }
    void SetMaxDistance(float distance);

    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Plays the clip from its start. Nothing without a clip, or on a source
    // that is not active and enabled (with a console warning).
    void Play();
    void Stop();
    bool isPlaying() const { return mPlaying; }
    // The playback position in seconds, 0 to the clip's length; setting it
    // moves the playback there.
    float time() const { return mTime; }
    void SetTime(float seconds);

    // Changes whenever the playback jumps (play, stop, a new time or clip),
    // so that a mix knows when to follow.
    std::uint64_t playSerial() const { return mSerial; }
    // Moves a playing source on by `dt` seconds (the frame's start does it).
    void Advance(double dt);

private:
    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1.0f;
    float mSpatialBlend = 0.0f;
    float mMinDistance = 1.0f;
    float mMaxDistance = 500.0f;
    bool mPlaying = false;
    float mTime = 0.0f;
    std::uint64_t mSerial = 0;
};

}  // namespace gs
