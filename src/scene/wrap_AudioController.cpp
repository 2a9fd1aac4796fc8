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

// Plain members are bound directly. Members held by handle go through a pair of functions instead:
// the getter gives scripts the pointer behind the handle, and the setter makes a handle from the
// pointer it is given.
void RegisterAudioHelpers(lua_State* L) {
    using lua::ClassBuilder;
    ClassBuilder<AudioController>(L, AudioController::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("is3DBgSound", &AudioController::is3DBgSound)
        .Field("reduceValue", &AudioController::reduceValue)
        .ReadOnlyField("mLuaSoundManager", &AudioController::mLuaSoundManager)
        .ReadOnlyField("mPlaySound", &AudioController::mPlaySound);

    // A value added to SoundType needs its own entry here to have a name in scripts.
    lua::EnumBuilder<SoundType>(L, "SoundType").Value("Click", SoundType::Click);
    // Scripts may replace the button and the toggle, but uiSystem has no setter and the two Lua
    // references are read-only.
    ClassBuilder<ButtonSound>(L, ButtonSound::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("m_SoundType", &ButtonSound::m_SoundType)
        .Property("button", [](const ButtonSound& b) { return b.button.Get(); },
                  [](ButtonSound& b, Button* button) { b.button = button; })
        .Property("toggle", [](const ButtonSound& b) { return b.toggle.Get(); },
                  [](ButtonSound& b, Toggle* toggle) { b.toggle = toggle; })
        .Property("uiSystem", [](const ButtonSound& b) { return b.uiSystem.Get(); })
        .ReadOnlyField("mLuaSoundManager", &ButtonSound::mLuaSoundManager)
        .ReadOnlyField("mPlaySound", &ButtonSound::mPlaySound)
        .Method("Play", &ButtonSound::Play);

    // The wrapper drops the source that Play returns, so a script gets no reference to an object
    // that is destroyed once the clip has had its time. A new volume or clip counts from the next
    // Play, which hands both to its source at the start.
    ClassBuilder<MutipleAudio>(L, MutipleAudio::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("Play", [](MutipleAudio& m) { m.Play(); })
        .Field("audioClip", &MutipleAudio::audioClip)
        .Property("volume", [](const MutipleAudio& m) { return m.volume; },
                  [](MutipleAudio& m, float v) { m.volume = v; });
}

}  // namespace gs
