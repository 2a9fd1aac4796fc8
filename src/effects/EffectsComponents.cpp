#include "effects/EffectsComponents.h"

#include "effects/Live2dFadeBehaviour.h"
#include "effects/MainCameraBehaviour.h"
#include "effects/OVRScreenFadeBehaviour.h"
#include "effects/ParticleAndAnimPlayBehaviour.h"
#include "effects/ParticleMovementBehaviour.h"
#include "effects/ParticleRotationBehaviour.h"
#include "effects/PostEffect.h"
#include "effects/TweenAlphaBehaviour.h"
#include "effects/TweenColorBehaviour.h"
#include "effects/TweenPositionBehaviour.h"
#include "effects/TweenRotationBehaviour.h"
#include "effects/TweenScaleBehaviour.h"
#include "effects/TweenShakePositionBehaviour.h"
#include "effects/UIRotationBehaviour.h"
#include "engine/core/ComponentRegistry.h"

namespace gs {

void RegisterEffectsComponents() {
    ComponentRegistry::Register<TweenAlphaBehaviour>("TweenAlphaBehaviour");
    ComponentRegistry::Register<TweenColorBehaviour>("TweenColorBehaviour");
    ComponentRegistry::Register<TweenPositionBehaviour>("TweenPositionBehaviour");
    ComponentRegistry::Register<TweenRotationBehaviour>("TweenRotationBehaviour");
    ComponentRegistry::Register<TweenScaleBehaviour>("TweenScaleBehaviour");
    ComponentRegistry::Register<TweenShakePositionBehaviour>("TweenShakePositionBehaviour");
    ComponentRegistry::Register<UIRotationBehaviour>("UIRotationBehaviour");
    ComponentRegistry::Register<PostEffect>("PostEffect");
    ComponentRegistry::Register<OVRScreenFadeBehaviour>("OVRScreenFadeBehaviour");
    ComponentRegistry::Register<Live2dFadeBehaviour>("Live2dFadeBehaviour");
    ComponentRegistry::Register<ParticleMovementBehaviour>("ParticleMovementBehaviour");
    ComponentRegistry::Register<ParticleRotationBehaviour>("ParticleRotationBehaviour");
    ComponentRegistry::Register<ParticleAndAnimPlayBehaviour>("ParticleAndAnimPlayBehaviour");
    ComponentRegistry::Register<MainCameraBehaviour>("MainCameraBehaviour");
}

}  // namespace gs
