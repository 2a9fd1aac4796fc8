#include "scene/SceneComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scene/AudioController.h"
#include "scene/ButtonSound.h"
#include "scene/LinkPuzzleBehaviour.h"
#include "scene/MutipleAudio.h"

namespace gs {

void RegisterSceneComponents() {
    ComponentRegistry::Register<AudioController>("AudioController");
    ComponentRegistry::Register<ButtonSound>("ButtonSound");
    ComponentRegistry::Register<MutipleAudio>("MutipleAudio");
    ComponentRegistry::Register<LinkPuzzleBehaviour>("LinkPuzzleBehaviour");
}

}  // namespace gs
