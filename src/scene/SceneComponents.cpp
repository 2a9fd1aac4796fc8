/*
 * Hands each behaviour class to the ComponentRegistry as a template argument, so a further class
 * needs both its header and its own line here to be registered by this call.
 */
#include "scene/SceneComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scene/AudioController.h"
#include "scene/ButtonSound.h"
#include "scene/LinkPuzzleBehaviour.h"
#include "scene/MutipleAudio.h"
#include "scene/WalkByPathBehaviour.h"

namespace gs {

void RegisterSceneComponents() {
    ComponentRegistry::Register<AudioController>();
    ComponentRegistry::Register<ButtonSound>();
    ComponentRegistry::Register<MutipleAudio>();
    ComponentRegistry::Register<LinkPuzzleBehaviour>();
    ComponentRegistry::Register<WalkByPathBehaviour>();
}

}  // namespace gs
