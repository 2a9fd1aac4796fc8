#pragma once
// Fades the alpha of its object: the UI graphics and outlines of the object
// and its children (m_IsUI), or the material colour property
// m_NamedValueColor of its renderer (or its light's colour); particle
// renderers below it fade through "_TintColor". ColorTargets has the rules.
#include "effects/TweenBehaviour.h"

namespace gs {

class TweenAlphaBehaviour : public ColorTargetTweenBehaviour {
public:
    static constexpr std::string_view kTypeName = "TweenAlphaBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: those of ColorTargetTweenBehaviour, m_FromAlpha, m_ToAlpha.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float m_FromAlpha = 0.0f;
    float m_ToAlpha = 0.0f;

    // Alpha = from at once, then the fade to `to`.
    void PlayTween(float from, float to);
    void PlayForward() override { PlayTween(m_FromAlpha, m_ToAlpha); }
    void PlayRevert() { PlayTween(m_ToAlpha, m_FromAlpha); }
    // With isReset the alpha goes back to m_FromAlpha; the fade stops.
    void Stop(bool isReset) override;

    void SetAutoPlay(bool autoPlay) { m_IsAutoPlay = autoPlay; }
    void SetAlphaFrom(float alpha) { m_FromAlpha = alpha; }
    void SetAlphaTo(float alpha) { m_ToAlpha = alpha; }
    void SetIsUI(bool isUI) { m_IsUI = isUI; }
    void SetDuration(float duration) { m_Duration = duration; }
    void SetDelay(float delay) { m_DelayTime = delay; }

    using TweenBehaviour::GetTweenName;
    using TweenBehaviour::RegisterTweenFinishEvent;
    using TweenBehaviour::UnRegisterTweenFinishEvent;
};

}  // namespace gs
