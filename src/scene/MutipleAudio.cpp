/*
 * Gives each play a fresh audio source and leaves its removal to a coroutine that waits out the
 * clip's length, so overlapping plays share nothing but the component's clip and volume settings.
 */
#include "scene/MutipleAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace gs {

namespace {
Routine RemoveWhenPlayed(Handle<AudioSource> source, float length) {
    co_await NextFrame{};
    // The handle is asked again after each wait, since the source may have been destroyed in the
    // meantime.
    if (!source.Get()) co_return;
    // A named awaiter: g++ 12 destroys a temporary awaiter holding a lambda twice.
    double due = Time::time() + length;
    // The 1e-5 of slack keeps a rounding error in the time from costing one more frame.
    WaitUntil played{[due] { return Time::time() + 1e-5 >= due; }};
    co_await played;
    if (AudioSource* s = source.Get()) World::Main().Destroy(s);
}
}  // namespace

void MutipleAudio::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    if (auto c = f.find("audioClip"); c != f.end()) audioClip = refs.ResolveAssetAs<AudioClip>(*c, "audioClip");
    ReadField(f, "volume", volume);
}

AudioSource* MutipleAudio::Play() {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(audioClip);
    source->SetVolume(volume);
    source->Play();
    // Without a clip the length is 0, so the condition already holds when it is first tested.
    StartCoroutine(RemoveWhenPlayed(source, audioClip ? audioClip->length() : 0.0f));
    return source;
}

}  // namespace gs
