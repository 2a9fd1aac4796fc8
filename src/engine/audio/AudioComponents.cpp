/*
 * Makes sources and listeners known to the component registry and installs the reader that turns
 * packed audio into clips, passing on the null and reason of a failed decode.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace gs {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioListener>();
    AssetBundle::SetKindReader(PackKind::Audio, [](const std::string& name, std::string bytes, std::string* error) {
        return std::static_pointer_cast<Object>(AudioClip::Decode(name, bytes, error));
    });
}

}  // namespace gs
