// The audio helpers as scripts see them: AudioController's settings,
// ButtonSound with SoundType, and MutipleAudio's Play with its clip and
// volume.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "scene/AudioController.h"
#include "scene/ButtonSound.h"
#include "scene/MutipleAudio.h"
#include "scene/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

void RegisterAudioHelpers(lua_State* L) {
    using lua::ClassBuilder;
    ClassBuilder<AudioController>(L, "AudioController")
        .Base<Component>()
        .Base<Object>()
        .Field("is3DBgSound", &AudioController::is3DBgSound)
        .Field("reduceValue", &AudioController::reduceValue)
        .ReadOnlyField("mLuaSoundManager", &AudioController::mLuaSoundManager)
        .ReadOnlyField("mPlaySound", &AudioController::mPlaySound);

    lua::EnumBuilder<SoundType>(L, "SoundType").Value("Click", SoundType::Click);
    ClassBuilder<ButtonSound>(L, "ButtonSound")
        .Base<Component>()
        .Base<Object>()
        .Field("m_SoundType", &ButtonSound::m_SoundType)
        .Property("button", &ButtonSound::button, &ButtonSound::SetButton)
        .Property("toggle", &ButtonSound::toggle, &ButtonSound::SetToggle)
        .Property("uiSystem", &ButtonSound::uiSystem)
        .ReadOnlyField("mLuaSoundManager", &ButtonSound::mLuaSoundManager)
        .ReadOnlyField("mPlaySound", &ButtonSound::mPlaySound)
        .Method("Play", &ButtonSound::Play);

    ClassBuilder<MutipleAudio>(L, "MutipleAudio")
        .Base<Component>()
        .Base<Object>()
        .Method("Play", [](MutipleAudio& m) { m.Play(); })
        .Field("audioClip", &MutipleAudio::audioClip)
        .Property("volume", [](const MutipleAudio& m) { return m.volume; },
                  [](MutipleAudio& m, float v) { m.volume = v; });
}

}  // namespace gs
