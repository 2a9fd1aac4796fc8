#include "effects/TweenAlphaBehaviour.h"

#include "engine/animation/ColorTargets.h"
#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenAlphaBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LoopedTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_IsUI", m_IsUI);
    ReadField(f, "m_FromAlpha", m_FromAlpha);
    ReadField(f, "m_ToAlpha", m_ToAlpha);
    ReadNamedEnumField(f, "m_NamedValueColor", m_NamedValueColor, static_cast<int>(NamedValueColor::_TintColor),
                       NamedValueColorFromName);
}

TweenArgs TweenAlphaBehaviour::Args() {
    TweenArgs a = LoopedTweenBehaviour::Args();
    a.isUI = m_IsUI;
    a.namedColorValue = std::string(NamedValueColorName(m_NamedValueColor));
    return a;
}

void TweenAlphaBehaviour::PlayTween(float from, float to) {
    ResetAlpha(from, m_IsUI);
    Tweener::FadeTo(*gameObject(), to, Args());
}

void TweenAlphaBehaviour::Stop(bool isReset) {
    if (isReset) ResetAlpha(m_FromAlpha, m_IsUI);
    StopTween();
}

void TweenAlphaBehaviour::ResetAlpha(float alpha, bool isUI) {
    ColorTargets(*gameObject(), ColorTargets::Mode::Alpha, isUI, std::string(NamedValueColorName(m_NamedValueColor)))
        .SetAlpha(alpha);
}

}  // namespace gs
