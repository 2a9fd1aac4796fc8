/*
 * Keeps a source's settings and its playback position, which Advance moves by the clock and the
 * mix reads. Play, Stop, SetTime and a change of clip raise mSerial, telling the mix to reload the
 * voice; ordinary progress does not. The setters hold values in range, and ApplyFields goes
 * through them, so loaded data obeys the same limits.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/render/Camera.h"

namespace gs {

void AudioSource::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    if (auto c = f.find("clip"); c != f.end()) SetClip(refs.ResolveAssetAs<AudioClip>(*c, "clip"));
    float v = mVolume;
    if (ReadField(f, "volume", v)) SetVolume(v);
    ReadField(f, "loop", loop);
    ReadField(f, "playOnAwake", playOnAwake);
    ReadField(f, "mute", mute);
    if (v = mSpatialBlend; ReadField(f, "spatialBlend", v)) SetSpatialBlend(v);
    ReadEnumField(f, "rolloffMode", rolloffMode, 1);
    if (v = mMinDistance; ReadField(f, "minDistance", v)) SetMinDistance(v);
    if (v = mMaxDistance; ReadField(f, "maxDistance", v)) SetMaxDistance(v);
}

void AudioSource::OnEnable() {
    AudioSystem::Add(this);
    if (playOnAwake && mClip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == mClip) return;
    // Stops while the old clip is still set; the extra step of mSerial below also covers a source
    // that was already at rest.
    Stop();
    mClip = std::move(clip);
    ++mSerial;
}

namespace {
// NaN counts as the lowest value.
float Clamp(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
}  // namespace

void AudioSource::SetVolume(float volume) { mVolume = Clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float blend) { mSpatialBlend = Clamp(blend, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float distance) { mMinDistance = Clamp(distance, 0.0f, HUGE_VALF); }
void AudioSource::SetMaxDistance(float distance) { mMaxDistance = Clamp(distance, 0.0f, HUGE_VALF); }

void AudioSource::Play() {
    if (!mClip) return;
    if (!IsActiveAndEnabled()) {
        Console::Write(ConsoleChannel::Warning, "Can not play a disabled audio source");
        return;
    }
    mPlaying = true;
    mTime = 0.0f;
    ++mSerial;
}

void AudioSource::Stop() {
    // A source already at rest keeps its serial, so the mix has nothing to redo.
    if (!mPlaying && mTime == 0.0f) return;
    mPlaying = false;
    mTime = 0.0f;
    ++mSerial;
}

void AudioSource::SetTime(float seconds) {
    mTime = mClip ? Clamp(seconds, 0.0f, mClip->length()) : 0.0f;
    ++mSerial;
}

void AudioSource::Advance(double dt) {
    if (!mPlaying || !mClip) return;
    double length = mClip->length();
    double t = mTime + dt;
    if (t < length) {
        mTime = static_cast<float>(t);
    } else if (loop && length > 0.0) {
        // Carries the overshoot into the next round: a 2 s clip at 1.9 s moved by 0.25 s lands at
        // 0.15 s. The serial stays, because the OpenAL voice loops by itself.
        mTime = static_cast<float>(std::fmod(t, length));
    } else {
        // The serial stays here too, since a voice that is not looping runs out at the end of its
        // buffer.
        mPlaying = false;
        mTime = 0.0f;
    }
}

}  // namespace gs
