/*
 * Enters the concrete effect components into the component registry, one call for each type. The
 * type is passed only as a template argument, which is why each component's full header is
 * included here. Call it before loading a scene or template that carries one of these components.
 * A new effect component needs both its include and its line below.
 */
#include "effects/EffectsComponents.h"

#include "effects/FadeColorBehaviour.h"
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
#include "effects/UIButtonEffectBehaviour.h"
#include "effects/UIRotationBehaviour.h"
#include "engine/core/ComponentRegistry.h"

namespace gs {

void RegisterEffectsComponents() {
    ComponentRegistry::Register<TweenAlphaBehaviour>();
    ComponentRegistry::Register<TweenColorBehaviour>();
    ComponentRegistry::Register<TweenPositionBehaviour>();
    ComponentRegistry::Register<TweenRotationBehaviour>();
    ComponentRegistry::Register<TweenScaleBehaviour>();
    ComponentRegistry::Register<TweenShakePositionBehaviour>();
    ComponentRegistry::Register<UIRotationBehaviour>();
    ComponentRegistry::Register<PostEffect>();
    // The screen and object fades are listed by their concrete classes; the bases ScreenFade and
    // ObjectFade, which hold shared behaviour, are not registered.
    ComponentRegistry::Register<OVRScreenFadeBehaviour>();
    ComponentRegistry::Register<FadeColorBehaviour>();
    ComponentRegistry::Register<Live2dFadeBehaviour>();
    ComponentRegistry::Register<ParticleMovementBehaviour>();
    ComponentRegistry::Register<ParticleRotationBehaviour>();
    ComponentRegistry::Register<ParticleAndAnimPlayBehaviour>();
    ComponentRegistry::Register<MainCameraBehaviour>();
    ComponentRegistry::Register<UIButtonEffectBehaviour>();
}

}  // namespace gs
