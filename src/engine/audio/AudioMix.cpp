/*
 * Renders the playing sources offline into a stereo file, with one mono OpenAL loopback device per
 * output channel. Open makes both devices and the file, or nothing. Each Render first has Sync
 * bring the voices of both devices into line with the sources, then pulls blocks of samples from
 * each, interleaves them and writes them. Voices and buffers are cached per device by instance id,
 * and a voice is restarted only when its source's serial or clip has changed; otherwise OpenAL
 * carries it on by itself. OpenAL calls on sources and buffers act on the current context, so that
 * is set before they are made.
 */
#include "engine/audio/AudioMix.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SndfileLibrary.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace gs {

namespace {

// OpenAL Soft (with ALSA behind it) is opened with the first mix: a run that
// mixes nothing does not map it.
#define GS_OPENAL_FUNCTIONS(X)                                                                               \
    X(, alcIsExtensionPresent) X(, alcLoopbackOpenDeviceSOFT) X(, alcIsRenderFormatSupportedSOFT)           \
    X(, alcCreateContext) X(, alcMakeContextCurrent) X(, alcDestroyContext) X(, alcCloseDevice)             \
    X(, alcRenderSamplesSOFT) X(, alIsExtensionPresent) X(, alEnable) X(, alDopplerFactor) X(, alGetError) \
    X(, alGenBuffers) X(, alBufferData) X(, alDeleteBuffers) X(, alGenSources) X(, alDeleteSources)         \
    X(, alListenerf) X(, alListener3f) X(, alSourcei) X(, alSourcef) X(, alSource3f) X(, alSourceStop)      \
    X(, alSourceStopv) X(, alSourcePlayv)

struct OpenAlLibrary {
    GS_OPENAL_FUNCTIONS(GS_LIBRARY_MEMBER)

    OpenAlLibrary() {
        SharedLibrary lib(GS_SONAME_OPENAL);
        GS_OPENAL_FUNCTIONS(GS_LIBRARY_BIND)
    }
};

// Opened and bound once; throws a runtime_error naming the library when it
// cannot be loaded (and tries again at the next call).
const OpenAlLibrary& LibOpenAl() { return Library<OpenAlLibrary>(); }

constexpr int kBlock = 4096;  // frames rendered at a time

// The pair of OpenAL sources that plays one AudioSource on one device; both take the same buffer
// and start together, and only their gains and positions differ.
struct Voice {
    ALuint flat = 0;     // heard as it is
    ALuint spatial = 0;  // falls off with distance
    // A source's serial counts up from 0, so this start value differs from it and the first Sync
    // loads the voice.
    std::uint64_t serial = ~std::uint64_t{0};
    std::int64_t clip = 0;
    // Cleared and set again in each Sync; a voice left unmarked has lost its source.
    bool seen = false;
};

// One channel of a clip as uploaded to OpenAL. The weak pointer lets the clip die, and Sync then
// deletes the buffer.
struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
};
}  // namespace

struct AudioMix::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::map<std::int64_t, Voice> voices;    // by source instance id
    std::map<std::int64_t, Buffer> buffers;  // by clip instance id

    // The order matters: OpenAL refuses to delete a buffer that a source still uses, so the
    // sources go first, then the buffers, and the context is released before it is destroyed. It
    // also copes with a device that Open gave up on halfway, where context or device is still
    // null.
    ~Device() {
        const OpenAlLibrary& al = LibOpenAl();
        if (context) {
            al.alcMakeContextCurrent(context);
            for (auto& [id, v] : voices) {
                al.alSourceStop(v.flat);
                al.alSourceStop(v.spatial);
                ALuint ids[2] = {v.flat, v.spatial};
                al.alDeleteSources(2, ids);
            }
            for (auto& [id, b] : buffers) al.alDeleteBuffers(1, &b.id);
            al.alcMakeContextCurrent(nullptr);
            al.alcDestroyContext(context);
        }
        if (device) al.alcCloseDevice(device);
    }
};

struct AudioMix::SndFile {
    SNDFILE* file = nullptr;
    ~SndFile() {
        if (file) LibSndfile().close(file);
    }
};

AudioMix::AudioMix() = default;
AudioMix::~AudioMix() { Close(); }

// Each early return drops the half-built mix, whose destructor frees whatever was opened so far.
// The file is opened last, so a missing OpenAL feature leaves an existing file at that path
// untouched.
std::unique_ptr<AudioMix> AudioMix::Open(const std::string& wavPath, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<AudioMix> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const OpenAlLibrary* openal = nullptr;
    const SndfileLibrary* sf = nullptr;
    try {
        openal = &LibOpenAl();
        sf = &LibSndfile();
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    const OpenAlLibrary& al = *openal;
    if (!al.alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return fail("the OpenAL library has no loopback device (ALC_SOFT_loopback)");
    std::unique_ptr<AudioMix> mix(new AudioMix());
    for (int c = 0; c < 2; ++c) {
        auto d = std::make_unique<Device>();
        d->device = al.alcLoopbackOpenDeviceSOFT(nullptr);
        if (!d->device) return fail("cannot open an OpenAL loopback device");
        if (!al.alcIsRenderFormatSupportedSOFT(d->device, kRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT))
            return fail("the OpenAL loopback device cannot render 48 kHz float samples");
        // HRTF and the output limiter are turned off because either would alter the levels. Each
        // source needs two voices, so 512 sources ask for 1024 mono ones; stereo sources are not
        // needed, as clips are uploaded one channel at a time.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                ALC_FREQUENCY, kRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                ALC_MONO_SOURCES, 2 * kMaxSources, ALC_STEREO_SOURCES, 0, 0};
        d->context = al.alcCreateContext(d->device, attrs);
        if (!d->context) return fail("cannot make an OpenAL context on the loopback device");
        al.alcMakeContextCurrent(d->context);
        // The extension is looked up in the current context, so this has to come after
        // alcMakeContextCurrent.
        if (!al.alIsExtensionPresent("AL_EXT_source_distance_model")) {
            al.alcMakeContextCurrent(nullptr);
            return fail("the OpenAL library has no per-source distance model (AL_EXT_source_distance_model)");
        }
        // Lets each voice follow its own AL_DISTANCE_MODEL, which Sync sets from the source's
        // rolloffMode, instead of one model for the whole context.
        al.alEnable(AL_SOURCE_DISTANCE_MODEL);
        al.alDopplerFactor(0.0f);
        al.alcMakeContextCurrent(nullptr);
        mix->mDevices.push_back(std::move(d));
    }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    mix->mFile = std::make_unique<SndFile>();
    mix->mFile->file = sf->open(wavPath.c_str(), SFM_WRITE, &info);
    if (!mix->mFile->file) return fail("cannot write " + wavPath + ": " + sf->strerror(nullptr));
    // Levels above full scale are clipped, not wrapped round.
    sf->command(mix->mFile->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    mix->mPath = wavPath;
    return mix;
}

// With the file and devices gone, Render returns at once and a second Close finds nothing to do.
void AudioMix::Close() {
    mFile.reset();
    mDevices.clear();
}

// Returns the OpenAL buffer for one channel of the clip, uploading it on first use, or 0 for no
// clip, an empty one or a failed upload. The device's context must be current. After a failure the
// id stays 0, so a later call tries the upload again.
unsigned AudioMix::BufferFor(Device& d, int channel, const std::shared_ptr<AudioClip>& clip) {
    const OpenAlLibrary& al = LibOpenAl();
    if (!clip || clip->samples() == 0) return 0;
    auto& b = d.buffers[clip->GetInstanceID()];
    if (b.id == 0) {
        b.clip = clip;
        std::vector<std::int16_t> samples = clip->Channel(channel);
        al.alGenBuffers(1, &b.id);
        al.alBufferData(b.id, AL_FORMAT_MONO16, samples.data(),
                        static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->frequency());
        if (al.alGetError() != AL_NO_ERROR) {
            Console::LogError("audio mix: clip '" + clip->GetName() + "' could not be given to OpenAL");
            al.alDeleteBuffers(1, &b.id);
            b.id = 0;
        }
    }
    return b.id;
}

// Works in four steps: place the listener, create or update a voice for each source, remove voices
// whose source is no longer listed, and free buffers whose clip is gone. It runs once per device
// and leaves no context current.
void AudioMix::Sync(Device& d, int channel, const std::vector<AudioSource*>& sources, const AudioListener* listener) {
    const OpenAlLibrary& al = LibOpenAl();
    al.alcMakeContextCurrent(d.context);
    al.alListenerf(AL_GAIN, AudioListener::volume());
    glm::vec3 ear{0.0f};
    if (listener) {
        ear = listener->transform()->position();
    } else if (Camera* main = Camera::main()) {
        ear = main->transform()->position();
    }
    al.alListener3f(AL_POSITION, ear.x, ear.y, ear.z);

    for (auto& [id, v] : d.voices) v.seen = false;
    for (AudioSource* s : sources) {
        auto [it, added] = d.voices.try_emplace(s->GetInstanceID());
        Voice& v = it->second;
        if (added) {
            ALuint ids[2] = {0, 0};
            // Clears any earlier error, so that the check below speaks for alGenSources alone.
            al.alGetError();
            al.alGenSources(2, ids);
            if (al.alGetError() != AL_NO_ERROR) {
                // The empty entry is removed, so the source is tried again as a new one at the
                // next Sync, when voices may have been freed.
                d.voices.erase(it);
                if (!mWarnedSources)
                    Console::Write(ConsoleChannel::Warning, "audio mix: more sources than can be mixed; some are left out");
                mWarnedSources = true;
                continue;
            }
            v.flat = ids[0];
            v.spatial = ids[1];
            // Placed at the listener itself and with no rolloff, so distance has no effect on this
            // voice.
            al.alSourcei(v.flat, AL_SOURCE_RELATIVE, AL_TRUE);
            al.alSource3f(v.flat, AL_POSITION, 0.0f, 0.0f, 0.0f);
            al.alSourcef(v.flat, AL_ROLLOFF_FACTOR, 0.0f);
            al.alSourcef(v.spatial, AL_ROLLOFF_FACTOR, 1.0f);
        }
        v.seen = true;
        const auto& clip = s->clip();
        std::int64_t clipId = clip ? clip->GetInstanceID() : 0;
        // Plain progress in time does not change the serial, so a voice that is merely playing on
        // is left alone; restarting it each frame would break up the sound.
        if (v.serial != s->playSerial() || v.clip != clipId) {
            ALuint ids[2] = {v.flat, v.spatial};
            // OpenAL does not accept a new buffer on a playing source, so both are stopped first.
            al.alSourceStopv(2, ids);
            ALuint buffer = BufferFor(d, channel, clip);
            al.alSourcei(v.flat, AL_BUFFER, static_cast<ALint>(buffer));
            al.alSourcei(v.spatial, AL_BUFFER, static_cast<ALint>(buffer));
            if (s->isPlaying() && buffer) {
                // The offset is set before the start, and a single call starts both voices so that
                // they stay in step.
                al.alSourcef(v.flat, AL_SEC_OFFSET, s->time());
                al.alSourcef(v.spatial, AL_SEC_OFFSET, s->time());
                al.alSourcePlayv(2, ids);
            }
            v.serial = s->playSerial();
            v.clip = clipId;
        }
        float gain = s->mute ? 0.0f : s->volume();
        float blend = s->spatialBlend();
        // The two gains add up to the source's volume: 0.8 with a blend of 0.25 gives 0.6 flat and
        // 0.2 spatial.
        al.alSourcef(v.flat, AL_GAIN, gain * (1.0f - blend));
        al.alSourcef(v.spatial, AL_GAIN, gain * blend);
        al.alSourcei(v.flat, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        al.alSourcei(v.spatial, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        glm::vec3 at = s->transform()->position();
        al.alSource3f(v.spatial, AL_POSITION, at.x, at.y, at.z);
        al.alSourcei(v.spatial, AL_DISTANCE_MODEL,
                  s->rolloffMode == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
        al.alSourcef(v.spatial, AL_REFERENCE_DISTANCE, s->minDistance());
        // Keeps the range from being reversed: a minimum of 5 and a maximum of 2 gives a maximum
        // of 5.
        al.alSourcef(v.spatial, AL_MAX_DISTANCE, std::max(s->maxDistance(), s->minDistance()));
    }
    // Sources gone since the last frame, then the clips nobody holds.
    for (auto it = d.voices.begin(); it != d.voices.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        ALuint ids[2] = {it->second.flat, it->second.spatial};
        al.alSourceStopv(2, ids);
        al.alDeleteSources(2, ids);
        it = d.voices.erase(it);
    }
    // Comes after the voices are rebound or deleted, since a buffer still attached to one could
    // not be deleted.
    std::erase_if(d.buffers, [&al](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        al.alDeleteBuffers(1, &entry.second.id);
        return true;
    });
    al.alcMakeContextCurrent(nullptr);
}

void AudioMix::Render(double seconds, const std::vector<AudioSource*>& sources, const AudioListener* listener) {
    if (!mFile || mDevices.size() != 2) return;
    const OpenAlLibrary& al = LibOpenAl();
    // Zero, negative and NaN times add nothing.
    if (seconds > 0.0) mTime += seconds;
    // The running total is rounded, not each call's share, so errors do not pile up: ten calls of
    // 0.0001 s (4.8 frames) end at 48 frames, where rounding each call would give 50.
    long long target = std::llround(mTime * kRate);
    // Both devices are brought up to date before either renders, so the two channels show the same
    // state of the sources.
    for (int c = 0; c < 2; ++c) Sync(*mDevices[static_cast<std::size_t>(c)], c, sources, listener);
    std::vector<float> left(kBlock), right(kBlock), both(2 * kBlock);
    while (mWritten < target) {
        // The last block takes the rest: 10000 frames are rendered as 4096, 4096 and 1808.
        int n = static_cast<int>(std::min<long long>(kBlock, target - mWritten));
        al.alcRenderSamplesSOFT(mDevices[0]->device, left.data(), n);
        al.alcRenderSamplesSOFT(mDevices[1]->device, right.data(), n);
        for (int i = 0; i < n; ++i) {
            both[2 * static_cast<std::size_t>(i)] = left[static_cast<std::size_t>(i)];
            both[2 * static_cast<std::size_t>(i) + 1] = right[static_cast<std::size_t>(i)];
        }
        mWritten += n;
        // After a failed write the rendering goes on, so the voices keep moving with the frame
        // clock and the loop still ends, while the error is logged only once.
        if (mWriteFailed) continue;
        if (LibSndfile().writef_float(mFile->file, both.data(), n) != n) {
            Console::LogError("audio mix: cannot write " + mPath + ": " + LibSndfile().strerror(mFile->file));
            mWriteFailed = true;
        }
    }
}

}  // namespace gs
