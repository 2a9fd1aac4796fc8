#pragma once
// A sound: 16-bit samples of one or two channels at a sample rate, decoded
// whole from a sound file (WAV, Ogg Vorbis, or any other container
// libsndfile reads) when it is taken from its pack.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace gs {

class AudioClip : public Object {
public:
    // The most samples (frames times channels) a clip holds: about eleven
    // minutes of 48 kHz stereo.
    static constexpr std::int64_t kMaxSamples = std::int64_t{1} << 26;
    static constexpr int kMaxFrequency = 384000;

    // Decodes a sound file held in memory; nullptr, with the reason in
    // `error`, for bytes that are no sound file, a sound of more than two
    // channels or kMaxSamples, or a sample rate outside 1..kMaxFrequency.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes, std::string* error);

    // A clip of `lengthSamples` frames of silence (channels 1 or 2, frequency
    // 1..kMaxFrequency; out-of-range values are pulled into range).
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    // A clip of the given interleaved samples (as above; a trailing partial
    // frame is dropped).
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    static constexpr std::string_view kTypeName = "AudioClip";
    std::string_view TypeName() const override { return kTypeName; }

    int channels() const { return mChannels; }
    int frequency() const { return mFrequency; }
    // Frames (samples per channel).
    int samples() const { return static_cast<int>(mData.size() / static_cast<std::size_t>(mChannels)); }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(mFrequency); }
    // Interleaved samples.
    const std::vector<std::int16_t>& data() const { return mData; }
    // Channel `channel` alone (the last one for a channel the clip lacks).
    std::vector<std::int16_t> Channel(int channel) const;

private:
    std::vector<std::int16_t> mData;
    int mChannels;
    int mFrequency;
};

}  // namespace gs
