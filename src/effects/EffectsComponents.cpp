#include "effects/EffectsComponents.h"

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
    ComponentRegistry::Register<UIButtonEffectBehaviour>();
}

}  // namespace gs
