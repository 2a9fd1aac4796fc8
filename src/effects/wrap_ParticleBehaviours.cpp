// The particle behaviours as scripts see them: the movement's target, fly
// time, speed curve and finish callback (a function without arguments), and
// the other two behaviours' operations.
#include "effects/ParticleAndAnimPlayBehaviour.h"
#include "effects/ParticleMovementBehaviour.h"
#include "effects/ParticleRotationBehaviour.h"
#include "effects/Wraps.h"
#include "engine/animation/ParticleSystem.h"
#include "scripting/lua/Binding.h"

namespace gs {

// The strings are the names scripts use. Changing one still compiles, but breaks the scripts that
// use it.
void RegisterParticleBehaviours(lua_State* L) {
    using M = ParticleMovementBehaviour;
    lua::ClassBuilder<M>(L, ParticleMovementBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("SetFinishCallBack", [](M& m, lua::Callback<void()> fn) {
            // An empty Lua function is passed on as an empty value, which clears the callback.
            // Wrapped in the lambda below it would look like a callback that is set.
            if (!fn) {
                m.SetFinishCallBack({});
                return;
            }
            // The Lua callback is moved into the lambda, so it lives as long as the function
            // object that the component is given.
            m.SetFinishCallBack([fn = std::move(fn)] { fn(); });
        })
        .Field("dist", &M::dist)
        .Field("startFlyTime", &M::startFlyTime)
        .Field("speed", &M::speed)
        .Property("par", &M::par)
        .Property("arrCount", [](const M& m) { return m.arrCount; })
        .Property("aliveTime", [](const M& m) { return m.aliveTime; });

    using R = ParticleRotationBehaviour;
    lua::ClassBuilder<R>(L, ParticleRotationBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("RandomRatoteOnce", &R::RandomRatoteOnce)
        .Method("IsPlaying", &R::IsPlaying)
        .Method("ParticleSystemLength", &R::ParticleSystemLength)
        .Field("m_minAngle", &R::m_minAngle)
        .Field("m_maxAngle", &R::m_maxAngle)
        .Field("durationTime", &R::durationTime)
        .Field("rotateTime", &R::rotateTime);

    using P = ParticleAndAnimPlayBehaviour;
    // The three members are fields, so scripts can write them as well as read them, unlike
    // arrCount and aliveTime of the movement above, which have only getters.
    lua::ClassBuilder<P>(L, ParticleAndAnimPlayBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("Pause", &P::Pause)
        .Method("Play", &P::Play)
        .Field("m_DelayTime", &P::m_DelayTime)
        .Field("m_Timer", &P::m_Timer)
        .Field("m_HasPlayed", &P::m_HasPlayed);
}

}  // namespace gs
