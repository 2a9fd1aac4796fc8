#pragma once
// The headless mix: what the enabled sources play, rendered by OpenAL Soft
// and written as a 48 kHz stereo WAV file (16-bit) through libsndfile.
//
// Each output channel is mixed by a loopback device of its own with mono
// output, fed that channel of every clip (a mono clip feeds both). So the
// library's distance models and mixing decide every level, and a source's
// level on each channel is exactly its gain: positions give the distance to
// the listener, not a pan between the channels. Each source is two voices
// per device: the part heard as it is, volume * (1 - spatialBlend), and the
// part at the source's position, volume * spatialBlend, falling off by the
// library's clamped inverse (Logarithmic) or clamped linear (Linear) model
// between minDistance and maxDistance.
//
// Time: Render is given each frame's time; the file holds exactly the frames'
// time summed, so a run of N frames of S seconds writes N * S seconds.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gs {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioMix {
public:
    static constexpr int kRate = 48000;
    // Largest number of sources mixed at once; more are left out, with one
    // console warning.
    static constexpr int kMaxSources = 512;

    // Opens the two devices and the file; nullptr with the reason in `error`.
    static std::unique_ptr<AudioMix> Open(const std::string& wavPath, std::string* error);
    ~AudioMix();
    AudioMix(const AudioMix&) = delete;
    AudioMix& operator=(const AudioMix&) = delete;

    // Renders `seconds` more of `sources` as they stand now, heard from
    // `listener` (nullptr: from the main camera, else the origin), and
    // appends it to the file.
    void Render(double seconds, const std::vector<AudioSource*>& sources, const AudioListener* listener);
    // Finishes the file and lets the devices go; idempotent.
    void Close();
    // Frames (sample pairs) written so far.
    long long framesWritten() const { return mWritten; }

private:
    struct Device;
    AudioMix();
    void Sync(Device& d, int channel, const std::vector<AudioSource*>& sources, const AudioListener* listener);
    unsigned BufferFor(Device& d, int channel, const std::shared_ptr<AudioClip>& clip);

    std::vector<std::unique_ptr<Device>> mDevices;  // one per output channel
    struct SndFile;
    std::unique_ptr<SndFile> mFile;
    std::string mPath;
    double mTime = 0.0;     // seconds given to Render
    long long mWritten = 0; // frames written
    bool mWarnedSources = false;
    bool mWriteFailed = false;
};

}  // namespace gs
