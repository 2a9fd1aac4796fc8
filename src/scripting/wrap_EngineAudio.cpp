// The audio module as scripts see it: clips, sources with their roll-off
// settings and the listener's volume. Sources are added and removed at run
// time as any component (gameObject:AddComponent("AudioSource"),
// Object.Destroy(source)).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "scripting/lua/Binding.h"
#include "scripting/Wraps.h"
#include "scripting/WrapSupport.h"

namespace gs {

// Binds the audio classes into one Lua state; another state needs its own call, as metatables are
// kept per state.
void RegisterEngineAudio(lua_State* L) {
    using lua::ClassBuilder;

    lua::EnumBuilder<AudioRolloffMode>(L, "AudioRolloffMode")
        .Value("Logarithmic", AudioRolloffMode::Logarithmic)
        .Value("Linear", AudioRolloffMode::Linear);

    // No setter is given for any of these, so scripts can measure a clip but not alter it.
    ClassBuilder<AudioClip>(L, AudioClip::kTypeName)
        .Base<Object>()
        .Property("length", &AudioClip::length)
        .Property("samples", &AudioClip::samples)
        .Property("channels", &AudioClip::channels)
        .Property("frequency", &AudioClip::frequency);

    // Volume, distances, time and the clip are written through setters, so the source can react to
    // the change, while loop, mute and the other fields are stored directly. The clip arrives as a
    // shared_ptr, so the source can take a share in its ownership.
    ClassBuilder<AudioSource>(L, AudioSource::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("clip", [](const AudioSource& s) { return s.clip(); },
                  [](AudioSource& s, std::shared_ptr<AudioClip> clip) { s.SetClip(std::move(clip)); })
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend)
        .Property("minDistance", &AudioSource::minDistance, &AudioSource::SetMinDistance)
        .Property("maxDistance", &AudioSource::maxDistance, &AudioSource::SetMaxDistance)
        .Property("time", &AudioSource::time, &AudioSource::SetTime)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);

    // The listener has no instance members of its own here; volume belongs to the class as a
    // whole.
    ClassBuilder<AudioListener>(L, AudioListener::kTypeName).Base<Component>().Base<Object>();
    // data() passes the name on without its length, so kTypeName must end in a null character, as
    // a string literal does.
    wrap::StaticProperty(L, AudioListener::kTypeName.data(), "volume", &AudioListener::volume, &AudioListener::SetVolume);
}

}  // namespace gs
