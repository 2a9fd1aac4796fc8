#pragma once
// Sound files for the audio tests, written and read back with libsndfile.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace gs::test {

// `frames` frames of a sine of `hz` at `amplitude` (of full scale) on every
// channel, as the bytes of a sound file of `format` (SF_FORMAT_...).
inline std::string SineFile(int format, int channels, int rate, int frames, double hz = 1000.0, double amplitude = 0.5) {
    TempDir dir;
    auto path = (dir.path() / "sine").string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return {};
    std::vector<float> block(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            block[static_cast<std::size_t>(i * channels + c)] =
                static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / rate));
    sf_writef_float(f, block.data(), frames);
    sf_close(f);
    return ReadFile(path);
}

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    long long frames() const { return channels ? static_cast<long long>(samples.size()) / channels : 0; }
};

inline Wav ReadWav(const std::filesystem::path& path) {
    Wav w;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!f) return w;
    w.rate = info.samplerate;
    w.channels = info.channels;
    w.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, w.samples.data(), info.frames);
    sf_close(f);
    return w;
}

// Peak of channel `c` over frames [from, to).
inline double Peak(const Wav& w, int c, long long from, long long to) {
    double peak = 0.0;
    for (long long i = from; i < to && i < w.frames(); ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(w.samples[static_cast<std::size_t>(i * w.channels + c)])));
    return peak;
}

// Frames from the first to the last one above `floor` on channel `c`, or 0.
inline long long SoundingFrames(const Wav& w, int c, double floor = 1e-3) {
    long long first = -1, last = -1;
    for (long long i = 0; i < w.frames(); ++i)
        if (std::fabs(w.samples[static_cast<std::size_t>(i * w.channels + c)]) > floor) {
            if (first < 0) first = i;
            last = i;
        }
    return first < 0 ? 0 : last - first + 1;
}

}  // namespace gs::test
