/*
 * Turns a sound file held in memory into interleaved 16-bit samples and builds clips from silence
 * or from given samples. Decode lets libsndfile pull the bytes through callbacks, checks the
 * header's channels and rate, then reads block by block and hands the result to the constructor.
 * The constructor pulls channels and rate into range and keeps whole frames only, which samples()
 * and Channel rely on when they divide by or step over the channel count.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/audio/SndfileLibrary.h"

namespace gs {

namespace {
// libsndfile reads the file through these callbacks, straight from memory.
struct MemoryFile {
    // A view, not a copy: the caller's bytes must stay alive while the file is open.
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? size : 0;
    // Held within the file, so the remainder that Read works out is never negative.
    f->at = std::clamp<sf_count_t>(base + offset, 0, size);
    return f->at;
}
sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Cut to what is left: with 100 bytes, a position of 90 and a count of 16, it copies 10, and
    // the next call returns 0 for the end of the file.
    sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(f->bytes.size()) - f->at, 0, count);
    std::memcpy(out, f->bytes.data() + f->at, static_cast<std::size_t>(n));
    f->at += n;
    return n;
}
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->at; }

struct SndFileCloser {
    void operator()(SNDFILE* f) const { LibSndfile().close(f); }
};

int Channels(int channels) { return std::clamp(channels, 1, 2); }
int Frequency(int frequency) { return std::clamp(frequency, 1, AudioClip::kMaxFrequency); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const SndfileLibrary* sf = nullptr;
    try {
        sf = &LibSndfile();
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    MemoryFile mem{bytes};
    SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info{};
    // Declared after mem and io, so it is destroyed first and the callbacks' data is still there
    // while libsndfile closes the file.
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf->open_virtual(&io, SFM_READ, &info, &mem));
    if (!file) return fail(std::string("not a sound file libsndfile reads: ") + sf->strerror(nullptr));
    if (info.channels < 1 || info.channels > 2)
        return fail("has " + std::to_string(info.channels) + " channels; a clip is mono or stereo");
    if (info.samplerate < 1 || info.samplerate > kMaxFrequency)
        return fail("has a sample rate of " + std::to_string(info.samplerate) + " Hz");
    // The frame count in a header can lie (or be unknown for a stream), so
    // the samples are read in blocks, up to the bound, whatever it says.
    constexpr sf_count_t kBlock = 16384;
    std::vector<std::int16_t> data;
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBlock * info.channels));
    for (;;) {
        sf_count_t got = sf->readf_short(file.get(), block.data(), kBlock);
        if (got <= 0) break;
        auto n = static_cast<std::size_t>(got * info.channels);
        // Checked before appending, so the samples never pass the bound and the frame count fits
        // an int.
        if (static_cast<std::int64_t>(data.size() + n) > kMaxSamples)
            return fail("is longer than " + std::to_string(kMaxSamples / info.channels) + " frames");
        data.insert(data.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // A read of 0 frames can mean the end or a failure; only the error state tells them apart.
    if (sf->error(file.get()) != SF_ERR_NO_ERROR)
        return fail(std::string("cannot be decoded: ") + sf->strerror(file.get()));
    return std::make_shared<AudioClip>(std::move(name), std::move(data), info.channels, info.samplerate);
}

// The limit is applied to frames before multiplying by the channels, in 64 bits: stereo silence
// stops at 33554432 frames, which is 67108864 samples.
AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : AudioClip(std::move(name),
                std::vector<std::int16_t>(static_cast<std::size_t>(
                    std::clamp<std::int64_t>(lengthSamples, 0, kMaxSamples / Channels(channels)) * Channels(channels))),
                channels, frequency) {}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : Object(std::move(name)), mData(std::move(samples)), mChannels(Channels(channels)), mFrequency(Frequency(frequency)) {
    // Seven stereo samples become six.
    mData.resize(mData.size() - mData.size() % static_cast<std::size_t>(mChannels));
}

std::vector<std::int16_t> AudioClip::Channel(int channel) const {
    int c = std::clamp(channel, 0, mChannels - 1);
    std::vector<std::int16_t> out(static_cast<std::size_t>(samples()));
    // Takes every mChannels-th sample from offset c: for stereo and c = 1 that is samples 1, 3, 5
    // and so on.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = mData[i * static_cast<std::size_t>(mChannels) + static_cast<std::size_t>(c)];
    return out;
}

}  // namespace gs
