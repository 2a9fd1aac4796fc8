/*
 * Hands the object to the scripts' sound manager at Start and, for a 3D background sound, takes it
 * back at destruction. The manager table found in Start is kept for OnDestroy, so an object that
 * never started, or found no table, makes no call there.
 */
#include "scene/AudioController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/render/Camera.h"
#include "scene/SoundManagerScript.h"

namespace gs {

void AudioController::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "is3DBgSound", is3DBgSound);
    ReadField(f, "reduceValue", reduceValue);
}

void AudioController::Start() {
    mLuaSoundManager = SoundManagerScript::Table();
    if (!mLuaSoundManager) return;
    if (is3DBgSound) {
        mPlaySound = SoundManagerScript::Function(mLuaSoundManager, "Play3DBgSound");
        // Without a main camera there is no depth to fade from: the source
        // keeps its own settings.
        AudioSource* source = gameObject()->GetComponent<AudioSource>();
        Camera* camera = Camera::main();
        if (source && camera) {
            // Only the z distance counts, on either side of the camera. With the camera at z -10,
            // the object at z 2 and reduceValue 0.5, the minimum is 12 and the maximum 12.5.
            float d = std::fabs(camera->transform()->position().z - transform()->position().z);
            source->SetSpatialBlend(1.0f);
            source->rolloffMode = AudioRolloffMode::Linear;
            source->SetMinDistance(d);
            source->SetMaxDistance(d + reduceValue);
        }
    } else {
        mPlaySound = SoundManagerScript::Function(mLuaSoundManager, "PlaySound");
    }
    // Called last, so the manager receives an object whose source is already set up.
    SoundManagerScript::Call(mPlaySound, mLuaSoundManager, gameObject());
}

void AudioController::OnDestroy() {
    if (!is3DBgSound || !mLuaSoundManager) return;
    SoundManagerScript::Call(SoundManagerScript::Function(mLuaSoundManager, "RemoveFromList"), mLuaSoundManager,
                             gameObject());
}

}  // namespace gs
