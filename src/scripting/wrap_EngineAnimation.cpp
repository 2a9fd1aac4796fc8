// The animation module as scripts see it: the random source, keyframes and
// curves, clips, clip animations and animators, particle systems with their
// particles, and lights. Colours cross as Color values.
//
// Random.Range follows the engine's two rules by the kind of its numbers:
// two integers give an integer from min up to max excluded, anything else a
// float from min to max, both included.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Light.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Random.h"
#include "scripting/Color.h"
#include "scripting/WrapSupport.h"
#include "scripting/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using wrap::StaticProperty;

// An empty type that gives ClassBuilder something to hang the static members of Random on; no
// constructor is bound for it.
struct RandomTag {};

// Range receives its arguments as doubles, then looks at the original Lua values to pick the
// engine's overload. Range(1, 4) takes the integer path and can give 1, 2 or 3, while Range(1,
// 4.0) takes the float path.
void BindRandom(lua_State* L) {
    ClassBuilder<RandomTag>(L, "Random")
        .Static("InitState", &Random::InitState)
        .Static("Range", [](lua_State* S, double min, double max) {
            // lua_isinteger tells how a number is stored, not whether it is whole, so 4.0 fails
            // the test. The arguments sit in slots 1 and 2 because a static function has no self
            // before them.
            if (lua_isinteger(S, 1) && lua_isinteger(S, 2)) {
                // The casts to int select the integer overload; without them the call would be
                // ambiguous or fall to another rule. They are read from the stack again because
                // min and max have already become doubles.
                lua_pushinteger(S, Random::Range(static_cast<int>(lua_tointeger(S, 1)), static_cast<int>(lua_tointeger(S, 2))));
            } else {
                lua_pushnumber(S, Random::Range(static_cast<float>(min), static_cast<float>(max)));
            }
            // The result was pushed by hand, since its Lua type depends on the branch taken, so
            // the wrapper is told that one value already lies on the stack.
            return lua::Pushed{1};
        });
    // No setter is given, so scripts can read the value but have nothing to assign it through.
    StaticProperty(L, "Random", "value", &Random::value);
}

void BindCurves(lua_State* L) {
    // A keyframe can be made empty, from two floats or from four; its fields stay writable
    // afterwards.
    ClassBuilder<Keyframe>(L, "Keyframe")
        .Constructor<void(), void(float, float), void(float, float, float, float)>()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // The keys getter returns a copy of the vector, so changing the table a script received leaves
    // the curve alone; the table has to be assigned back. Assigning builds a whole new curve
    // through the same constructor scripts use, replacing every old key. AddKey with two numbers,
    // say 0.5 and 2, adds the key {0.5, 2, 0, 0}, with zeros for the two numbers left out.
    ClassBuilder<AnimationCurve>(L, "AnimationCurve")
        .Constructor<void(), void(std::vector<Keyframe>)>()
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Method("AddKey", &AnimationCurve::AddKey,
                [](AnimationCurve& c, float time, float value) { return c.AddKey({time, value, 0.0f, 0.0f}); })
        .Property("keys", [](const AnimationCurve& c) { return c.keys(); },
                  [](AnimationCurve& c, std::vector<Keyframe> keys) { c = AnimationCurve(std::move(keys)); })
        .Property("length", &AnimationCurve::length)
        .Static("Linear", &AnimationCurve::Linear)
        .Static("EaseInOut", &AnimationCurve::EaseInOut);
}

void BindClips(lua_State* L) {
    lua::EnumBuilder<WrapMode>(L, "WrapMode")
        .Value("Once", WrapMode::Once)
        .Value("Loop", WrapMode::Loop)
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
    // Declaring Object as a base lets a clip be passed wherever a bound function takes an Object,
    // such as Object.Destroy.
    ClassBuilder<AnimationClip>(L, AnimationClip::kTypeName)
        .Base<Object>()
        .Field("length", &AnimationClip::length)
        .Field("wrapMode", &AnimationClip::wrapMode)
        .Property("isLooping", &AnimationClip::isLooping);

    using A = Animation;
    // Object is listed beside Component, so CastTo can reach it straight from this type's own
    // bases, whether or not Component has declared its base yet. Play and Stop use one lambda for
    // each argument count, because a member pointer cannot carry a default argument or name a
    // whole overload set.
    ClassBuilder<A>(L, Animation::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("playAutomatically", &A::playAutomatically)
        .Field("clip", &A::clip)
        .Property("isPlaying", &A::isPlaying)
        .Method("Play", [](A& a) { return a.Play(); }, [](A& a, std::string name) { return a.Play(name); })
        .Method("Stop", [](A& a) { a.Stop(); }, [](A& a, std::string name) { a.Stop(name); })
        .Method("IsPlaying", &A::IsPlaying)
        .Method("GetClip", &A::GetClip)
        .Method("GetClipCount", &A::GetClipCount)
        .Method("AddClip", &A::AddClip);

    // Scripts can read this state but not assign it, and no constructor is bound, so it reaches
    // them as a result of Animator calls.
    ClassBuilder<AnimatorStateInfo>(L, "AnimatorStateInfo")
        .ReadOnlyField("shortNameHash", &AnimatorStateInfo::shortNameHash)
        .ReadOnlyField("fullPathHash", &AnimatorStateInfo::fullPathHash)
        .ReadOnlyField("normalizedTime", &AnimatorStateInfo::normalizedTime)
        .ReadOnlyField("length", &AnimatorStateInfo::length)
        .ReadOnlyField("speed", &AnimatorStateInfo::speed)
        .ReadOnlyField("loop", &AnimatorStateInfo::loop)
        .Method("IsName", &AnimatorStateInfo::IsName);
    ClassBuilder<AnimatorClipInfo>(L, "AnimatorClipInfo")
        .ReadOnlyField("clip", &AnimatorClipInfo::clip)
        .ReadOnlyField("weight", &AnimatorClipInfo::weight);
    using An = Animator;
    // Play takes a state by name or by hash, each with an optional layer and an optional start
    // time. Every form is its own lambda, so a left-out argument falls to the engine's own default
    // or overload and no default is repeated here.
    ClassBuilder<An>(L, Animator::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("speed", &An::speed)
        .Property("layerCount", &An::layerCount)
        .Method("GetLayerName", &An::GetLayerName)
        .Method("GetLayerIndex", &An::GetLayerIndex)
        .Method("HasState", &An::HasState)
        .Method("Play", [](An& a, std::string s) { return a.Play(s); },
                [](An& a, std::string s, int layer) { return a.Play(s, layer); },
                [](An& a, std::string s, int layer, float t) { return a.Play(s, layer, t); },
                [](An& a, int hash) { return a.Play(hash); },
                [](An& a, int hash, int layer) { return a.Play(hash, layer); },
                [](An& a, int hash, int layer, float t) { return a.Play(hash, layer, t); })
        .Method("GetCurrentAnimatorStateInfo", &An::GetCurrentAnimatorStateInfo)
        .Method("GetCurrentAnimatorClipInfo", &An::GetCurrentAnimatorClipInfo)
        .Method("Update", [](An& a, float dt) { a.Update(dt); })
        .Static("StringToHash", &An::StringToHash);
}

void BindParticles(lua_State* L) {
    lua::EnumBuilder<ParticleSystemSimulationSpace>(L, "ParticleSystemSimulationSpace")
        .Value("Local", ParticleSystemSimulationSpace::Local)
        .Value("World", ParticleSystemSimulationSpace::World);
    // startColor is stored as a vector and converted on each access. Reading it gives a separate
    // Color, so changing that Color's parts leaves the particle as it was until the whole Color is
    // assigned.
    ClassBuilder<Particle>(L, "ParticleSystem.Particle")
        .Constructor<void()>()
        .Field("position", &Particle::position)
        .Field("velocity", &Particle::velocity)
        .Field("remainingLifetime", &Particle::remainingLifetime)
        .Field("startLifetime", &Particle::startLifetime)
        .Field("startSize", &Particle::startSize)
        .Property("startColor", [](const Particle& p) { return Color::FromVec4(p.startColor); },
                  [](Particle& p, const Color& c) { p.startColor = c.ToVec4(); });
    using P = ParticleSystem;
    // maxParticles is written through SetMaxParticles, so the system learns of the change; turning
    // it into a plain field would bypass that. Settings bound as fields, such as duration and
    // loop, are written directly with no check here.
    ClassBuilder<P>(L, ParticleSystem::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("duration", &P::duration)
        .Field("loop", &P::loop)
        .Field("playOnAwake", &P::playOnAwake)
        .Field("startLifetime", &P::startLifetime)
        .Field("startSpeed", &P::startSpeed)
        .Field("startSize", &P::startSize)
        .Property("startColor", [](const P& p) { return Color::FromVec4(p.startColor); },
                  [](P& p, const Color& c) { p.startColor = c.ToVec4(); })
        .Field("simulationSpace", &P::simulationSpace)
        .Field("rateOverTime", &P::rateOverTime)
        .Property("maxParticles", &P::maxParticles, &P::SetMaxParticles)
        .Property("isPlaying", &P::isPlaying)
        .Property("isEmitting", &P::isEmitting)
        .Property("isStopped", &P::isStopped)
        .Property("time", &P::time)
        .Property("particleCount", &P::particleCount)
        .Method("Play", &P::Play)
        .Method("Stop", &P::Stop)
        .Method("Clear", &P::Clear)
        .Method("Emit", &P::Emit)
        .Method("Simulate", &P::Simulate)
        // Scripts read and write the live particles as a table of copies.
        .Method("GetParticles", [](const P& p) {
            // The engine fills a buffer the caller provides, so the vector is sized first. With
            // three live particles it starts as three default ones, which the next call
            // overwrites; with none it stays empty.
            std::vector<Particle> out(static_cast<std::size_t>(p.particleCount()));
            p.GetParticles(out.data(), p.particleCount());
            return out;
        })
        .Method("SetParticles", [](P& p, std::vector<Particle> in) {
            // The vector belongs to this call and is freed on return, so the pointer handed over
            // is good for the length of the call alone. An empty table passes a count of 0.
            p.SetParticles(in.data(), static_cast<int>(in.size()));
        });

    // The colour is converted between vector and Color just as for particles, so a script must
    // assign it whole.
    ClassBuilder<Light>(L, Light::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("color", [](const Light& l) { return Color::FromVec4(l.color); },
                  [](Light& l, const Color& c) { l.color = c.ToVec4(); })
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

}  // namespace

// Metatables belong to one Lua state, so each state needs its own call. Several classes here name
// Component and Object as bases; those are bound by RegisterEngineCore.
void RegisterEngineAnimation(lua_State* L) {
    BindRandom(L);
    BindCurves(L);
    BindClips(L);
    BindParticles(L);
}

}  // namespace gs
