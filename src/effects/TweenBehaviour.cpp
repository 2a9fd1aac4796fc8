/*
 * Turns the components' fields into arguments for Tweener and passes its completion report on to
 * the registered callback. ApplyFields and Args are built in layers: each class calls its parent's
 * version and adds its own share, so a component's single Args() call carries the settings of the
 * whole chain.
 */
#include "effects/TweenBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "m_TweenName", m_TweenName);
    ReadNamedEnumField(f, "m_EaseType", m_EaseType, kEaseTypeCount - 1, EaseFromName);
    ReadField(f, "m_DelayTime", m_DelayTime);
    ReadField(f, "m_Duration", m_Duration);
    ReadField(f, "m_IsAutoPlay", m_IsAutoPlay);
}

void TweenBehaviour::OnEnable() {
    if (m_IsAutoPlay) PlayForward();
}

void TweenBehaviour::OnDisable() {
    // Without m_IsAutoPlay, disabling neither stops a tween nor resets the object.
    if (m_IsAutoPlay) Stop(true);
}

void TweenBehaviour::OnComplete(std::string_view name) {
    // A report without a name passes the filter. With m_TweenName "default", reports named
    // "default" or "" reach the callback and one named "open" is dropped.
    if (FiltersReports() && !name.empty() && name != m_TweenName) return;
    if (m_Callback) m_Callback(m_LuaTable);
}

void TweenBehaviour::RegisterTweenFinishEvent(lua::LuaRef it, TweenCompleteDelete callback) {
    // An empty callback leaves the earlier table and callback in place.
    if (!callback) return;
    m_LuaTable = std::move(it);
    m_Callback = std::move(callback);
}

void TweenBehaviour::UnRegisterTweenFinishEvent(lua::LuaRef, const TweenCompleteDelete& callback) {
    // The callback is only tested for being set, not compared with the registered one. Clear also
    // drops functions added through AddTweenFinishEvent.
    if (!callback) return;
    m_LuaTable = lua::LuaRef();
    m_Callback.Clear();
}

TweenArgs TweenBehaviour::Args() {
    TweenArgs a;
    a.name = m_TweenName;
    a.easeType = std::string(EaseName(m_EaseType));
    a.delay = m_DelayTime;
    a.time = m_Duration;
    a.isLocal = true;
    a.reportTo = this;
    // The lambda holds a bare this, so it may run only while the component lives.
    a.onComplete = [this](std::string_view name) { OnComplete(name); };
    return a;
}

void TweenBehaviour::StopTween() {
    // The name is read at this moment: a tween started before m_TweenName changed is no longer
    // matched.
    if (gameObject()) Tweener::Stop(*gameObject(), m_TweenName);
}

namespace {
std::optional<TweenLoopType> LoopFromName(std::string_view name) {
    auto loop = TweenLoopFromName(name);
    if (!loop) return std::nullopt;
    // TweenLoop and TweenLoopType are converted by number, here and in Args, so their values must
    // stay equal.
    return static_cast<TweenLoopType>(*loop);
}
}  // namespace

void LoopedTweenBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    TweenBehaviour::ApplyFields(f, refs);
    // 2 is PingPong, the last loop type.
    ReadNamedEnumField(f, "m_LoopType", m_LoopType, 2, LoopFromName);
    ReadField(f, "m_LoopTimes", m_LoopTimes);
}

TweenArgs LoopedTweenBehaviour::Args() {
    TweenArgs a = TweenBehaviour::Args();
    a.loopType = std::string(TweenLoopName(static_cast<TweenLoop>(m_LoopType)));
    a.loopCount = m_LoopTimes;
    return a;
}

void ColorTargetTweenBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LoopedTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_IsUI", m_IsUI);
    ReadNamedEnumField(f, "m_NamedValueColor", m_NamedValueColor, static_cast<int>(NamedValueColor::_TintColor),
                       NamedValueColorFromName);
}

TweenArgs ColorTargetTweenBehaviour::Args() {
    TweenArgs a = LoopedTweenBehaviour::Args();
    a.isUI = m_IsUI;
    a.namedColorValue = std::string(NamedValueColorName(m_NamedValueColor));
    return a;
}

ColorTargets ColorTargetTweenBehaviour::Targets(ColorTargets::Mode mode) const {
    // Built anew on each call, so changes to m_IsUI or m_NamedValueColor count from the next play
    // or reset.
    return ColorTargets(*gameObject(), mode, m_IsUI, std::string(NamedValueColorName(m_NamedValueColor)));
}

}  // namespace gs
