// The tween components as scripts see them. Each class offers the members
// its own table lists (TweenColorBehaviour, for one, has no register or
// name getter); the fields are readable and writable; TweenFinishEvent
// adds and removes Lua functions, each called with the registered table.
#include "effects/TweenAlphaBehaviour.h"
#include "effects/TweenColorBehaviour.h"
#include "effects/TweenPositionBehaviour.h"
#include "effects/TweenRotationBehaviour.h"
#include "effects/TweenScaleBehaviour.h"
#include "effects/TweenShakePositionBehaviour.h"
#include "effects/UIRotationBehaviour.h"
#include "effects/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

namespace {

using Finish = lua::Callback<void(lua::LuaRef)>;

// A field of a base class as a field of T (the builder takes T's own).
template <class T, class V, class B>
V T::*Own(V B::*member) {
    // When a member is declared in a base B, &T::member has the type V B::*, not V T::*, and the
    // builder would be given the wrong class. The implicit conversion here corrects that; it
    // compiles only if B is T itself or an accessible, unambiguous, non-virtual base of T.
    return member;
}

// Pairs the callable with the identity of the Lua function. Each call builds a new lambda, and two
// of those cannot be compared, so the identity is what tells that two wrappers stand for the same
// function. An empty function gives an empty delegate without an identity.
TweenCompleteDelete FromLua(const Finish& fn) {
    if (!fn) return {};
    return TweenCompleteDelete([fn](const lua::LuaRef& table) { fn(table); }, fn.Identity());
}

// What every member of the family shows: the common fields, play, stop and
// the finish event.
template <class T>
lua::ClassBuilder<T> Family(lua_State* L) {
    // The fields go through Own because the family's members may be declared in a base of T.
    // OnComplete may be called without a name, which then counts as the empty string. Removing a
    // finish event passes only the function's identity, since the wrapper made when it was added
    // is not at hand.
    lua::ClassBuilder<T> b(L, T::kTypeName);
    b.template Base<Component>()
        .template Base<Object>()
        .Method("PlayForward", &T::PlayForward)
        .Method("Stop", &T::Stop)
        .Method("OnComplete", [](T& t, std::optional<std::string> n) { t.OnComplete(n.value_or("")); })
        .Field("m_TweenName", Own<T>(&T::m_TweenName))
        .Field("m_EaseType", Own<T>(&T::m_EaseType))
        .Field("m_DelayTime", Own<T>(&T::m_DelayTime))
        .Field("m_Duration", Own<T>(&T::m_Duration))
        .Field("m_IsAutoPlay", Own<T>(&T::m_IsAutoPlay))
        .Field("m_LuaTable", Own<T>(&T::m_LuaTable))
        .Event("TweenFinishEvent", [](T& t, Finish fn) { t.AddTweenFinishEvent(FromLua(fn)); },
               [](T& t, Finish fn) { t.RemoveTweenFinishEvent(fn.Identity()); });
    return b;
}

template <class T>
void Loops(lua::ClassBuilder<T>& b) {
    // Kept apart from Family because TweenShakePositionBehaviour has no loop; the other five tween
    // classes call this.
    b.Method("PlayRevert", &T::PlayRevert).Field("m_LoopType", Own<T>(&T::m_LoopType)).Field("m_LoopTimes", Own<T>(&T::m_LoopTimes));
}

template <class T>
void Registration(lua::ClassBuilder<T>& b) {
    // Unregistering wraps the function anew, so the wrapper shares only its identity with the one
    // registered before. The script must pass the same function again, not a new closure with the
    // same body.
    b.Method("GetTweenName", &T::GetTweenName)
        .Method("RegisterTweenFinishEvent",
                [](T& t, lua::LuaRef it, Finish fn) { t.RegisterTweenFinishEvent(std::move(it), FromLua(fn)); })
        .Method("UnRegisterTweenFinishEvent",
                [](T& t, lua::LuaRef it, Finish fn) { t.UnRegisterTweenFinishEvent(std::move(it), FromLua(fn)); });
}

}  // namespace

void RegisterTweenBehaviours(lua_State* L) {
    lua::EnumBuilder<TweenLoopType>(L, "TweenLoopType")
        .Value("None", TweenLoopType::None)
        .Value("Loop", TweenLoopType::Loop)
        .Value("PingPong", TweenLoopType::PingPong);

    {
        using T = TweenAlphaBehaviour;
        // Each class has its own block so that T and b can be reused. The builder is a named
        // variable because Loops and Registration take it by reference and add to it.
        auto b = Family<T>(L);
        Loops(b);
        Registration(b);
        b.Method("PlayTween", &T::PlayTween)
            .Method("SetAutoPlay", &T::SetAutoPlay)
            .Method("SetAlphaFrom", &T::SetAlphaFrom)
            .Method("SetAlphaTo", &T::SetAlphaTo)
            .Method("SetIsUI", &T::SetIsUI)
            .Method("SetDuration", &T::SetDuration)
            .Method("SetDelay", &T::SetDelay)
            .Field("m_IsUI", Own<T>(&T::m_IsUI))
            .Field("m_FromAlpha", Own<T>(&T::m_FromAlpha))
            .Field("m_ToAlpha", Own<T>(&T::m_ToAlpha))
            .Field("m_NamedValueColor", Own<T>(&T::m_NamedValueColor));
    }
    {
        using T = TweenColorBehaviour;
        // Scripts get no PlayTween for this class; they play it with PlayForward from Family and
        // PlayRevert from Loops.
        auto b = Family<T>(L);
        Loops(b);
        b.Field("m_IsUI", Own<T>(&T::m_IsUI)).Field("m_NamedValueColor", Own<T>(&T::m_NamedValueColor));
    }
    {
        using T = TweenPositionBehaviour;
        auto b = Family<T>(L);
        Loops(b);
        Registration(b);
        b.Method("PlayTween", &T::PlayTween)
            .Method("SetFromPosition", &T::SetFromPosition)
            .Method("SetToPosition", &T::SetToPosition)
            .Method("SetDuration", &T::SetDuration)
            .Method("SetDelayTime", &T::SetDelayTime)
            .Field("m_FromPosition", Own<T>(&T::m_FromPosition))
            .Field("m_ToPosition", Own<T>(&T::m_ToPosition))
            .Field("m_IsRelative", Own<T>(&T::m_IsRelative));
    }
    {
        using T = TweenRotationBehaviour;
        // GetTweenName is bound by itself in this block, since Registration would also bring the
        // register and unregister methods, which this class does not offer to scripts.
        auto b = Family<T>(L);
        Loops(b);
        b.Method("PlayTween", &T::PlayTween)
            .Method("GetTweenName", &T::GetTweenName)
            .Method("SetDuration", &T::SetDuration)
            .Method("SetDelayTime", &T::SetDelayTime)
            .Field("m_FromAngle", Own<T>(&T::m_FromAngle))
            .Field("m_ToAngle", Own<T>(&T::m_ToAngle));
    }
    {
        using T = TweenScaleBehaviour;
        // The only block that offers getters for duration, delay and length next to the setters.
        auto b = Family<T>(L);
        Loops(b);
        Registration(b);
        b.Method("PlayTween", &T::PlayTween)
            .Method("SetFromScale", &T::SetFromScale)
            .Method("SetToScale", &T::SetToScale)
            .Method("SetDuration", &T::SetDuration)
            .Method("GetDuration", &T::GetDuration)
            .Method("SetDelayTime", &T::SetDelayTime)
            .Method("GetDelayTime", &T::GetDelayTime)
            .Method("GetLength", &T::GetLength)
            .Field("m_FromScale", Own<T>(&T::m_FromScale))
            .Field("m_ToScale", Own<T>(&T::m_ToScale));
    }
    {
        using T = TweenShakePositionBehaviour;
        // m_Position is writable here, and Stop puts the object back at m_Position, so a script
        // that sets it moves the place where the object comes to rest.
        auto b = Family<T>(L);
        b.Method("PlayTween", &T::PlayTween).Field("m_Amount", Own<T>(&T::m_Amount)).Field("m_Position", Own<T>(&T::m_Position));
    }
    // Family cannot be used here: this class derives straight from Component and has none of the
    // tween fields or the finish event. m_Speed is its own member, so it needs no Own.
    lua::ClassBuilder<UIRotationBehaviour>(L, UIRotationBehaviour::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("PlayTween", &UIRotationBehaviour::PlayTween)
        .Method("Stop", &UIRotationBehaviour::Stop)
        .Field("m_Speed", &UIRotationBehaviour::m_Speed);
}

}  // namespace gs
