/*
 * Writes the start alpha directly to the targets and leaves the rest of the fade to Tweener.
 */
#include "effects/TweenAlphaBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenAlphaBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ColorTargetTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_FromAlpha", m_FromAlpha);
    ReadField(f, "m_ToAlpha", m_ToAlpha);
}

void TweenAlphaBehaviour::PlayTween(float from, float to) {
    // FadeTo is given only the end value, so the start has to be on the targets before it is
    // called.
    Targets(ColorTargets::Mode::Alpha).SetAlpha(from);
    Tweener::FadeTo(*gameObject(), to, Args());
}

void TweenAlphaBehaviour::Stop(bool isReset) {
    // Also after PlayRevert, which started from m_ToAlpha.
    if (isReset) Targets(ColorTargets::Mode::Alpha).SetAlpha(m_FromAlpha);
    StopTween();
}

}  // namespace gs
