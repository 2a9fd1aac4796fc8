#pragma once
// What the tween components share: the tween's name, easing, delay and
// duration, auto-play, and the finish callback with its Lua table. A
// component puts its object into the start state, starts the tween through
// the tweening facility (Tweener) under its name, and hears the facility's
// report in OnComplete. The members that only some components offer are
// protected here and made public by those that do.
#include <cstdint>
#include <string>
#include <string_view>

#include "effects/TweenCompleteDelete.h"
#include "effects/TweenLoopType.h"
#include "engine/animation/ColorTargets.h"
#include "engine/animation/Easing.h"
#include "engine/animation/TweenArgs.h"
#include "engine/core/Component.h"
#include "scripting/lua/LuaRef.h"

namespace gs {

class TweenBehaviour : public Component {
public:
    unsigned Steps() const override { return 0; }
    // Fields: m_TweenName, m_EaseType (a curve's number or name),
    // m_DelayTime, m_Duration, m_IsAutoPlay.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // With m_IsAutoPlay: PlayForward on enable, Stop(true) on disable.
    void OnEnable() override;
    void OnDisable() override;

    // The start state at once, then the tween to the end state.
    virtual void PlayForward() = 0;
    // The tween stops; with isReset the start state is put back.
    virtual void Stop(bool isReset) = 0;

    std::string m_TweenName = "default";
    EaseType m_EaseType = EaseType::Linear;
    float m_DelayTime = 0.0f;
    float m_Duration = 0.0f;
    bool m_IsAutoPlay = true;
    lua::LuaRef m_LuaTable;
    TweenCompleteDelete m_Callback;

    // The facility's completion report: one that names another tween is
    // not for this component; otherwise m_Callback(m_LuaTable) when set.
    void OnComplete(std::string_view name);

    // The event TweenFinishEvent: adding combines into m_Callback, removing
    // takes the function of that identity out again.
    void AddTweenFinishEvent(const TweenCompleteDelete& callback) { m_Callback.Combine(callback); }
    void RemoveTweenFinishEvent(std::uint64_t identity) { m_Callback.Remove(identity); }

protected:
    // With a callback: it and `it` replace what was registered.
    void RegisterTweenFinishEvent(lua::LuaRef it, TweenCompleteDelete callback);
    // With a callback (any): clears the table and the callback.
    void UnRegisterTweenFinishEvent(lua::LuaRef it, const TweenCompleteDelete& callback);
    const std::string& GetTweenName() const { return m_TweenName; }

    // The facility's arguments: name, easing, delay, duration, local space,
    // and the report to OnComplete.
    virtual TweenArgs Args();
    // Stops the tweens of this object named m_TweenName.
    void StopTween();
    // Whether reports naming another tween are ignored.
    virtual bool FiltersReports() const { return true; }
};

// The members with a loop: m_LoopType and m_LoopTimes go to the facility
// with the rest.
class LoopedTweenBehaviour : public TweenBehaviour {
public:
    // Fields: those of TweenBehaviour, m_LoopType (number or name), m_LoopTimes.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    TweenLoopType m_LoopType = TweenLoopType::None;
    std::int32_t m_LoopTimes = 0;

protected:
    TweenArgs Args() override;
};

// The members that change the colour of their object's targets: m_IsUI and
// m_NamedValueColor choose them (ColorTargets has the rules), both for the
// start state and for the facility.
class ColorTargetTweenBehaviour : public LoopedTweenBehaviour {
public:
    // Fields: those of LoopedTweenBehaviour, m_IsUI, m_NamedValueColor
    // (number or name).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    bool m_IsUI = true;
    NamedValueColor m_NamedValueColor = NamedValueColor::_Color;

protected:
    TweenArgs Args() override;
    // The targets as they stand now.
    ColorTargets Targets(ColorTargets::Mode mode) const;
};

}  // namespace gs
