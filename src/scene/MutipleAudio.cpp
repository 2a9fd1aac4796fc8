#include "scene/MutipleAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace gs {

namespace {
Routine RemoveWhenPlayed(std::weak_ptr<Object> source, float length) {
    co_await NextFrame{};
    if (auto s = source.lock(); !s || s->IsDestroyed()) co_return;
    // A named awaiter: g++ 12 destroys a temporary awaiter holding a lambda twice.
    double due = Time::time() + length;
    WaitUntil played{[due] { return Time::time() + 1e-5 >= due; }};
    co_await played;
    if (auto s = source.lock(); s && !s->IsDestroyed()) World::Main().Destroy(s.get());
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
    StartCoroutine(RemoveWhenPlayed(source->weak_from_this(), audioClip ? audioClip->length() : 0.0f));
    return source;
}

}  // namespace gs
