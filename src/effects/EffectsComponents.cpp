#include "effects/EffectsComponents.h"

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
}

}  // namespace gs
