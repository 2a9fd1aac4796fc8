/*
 * Sets the start colour on the targets and has Tweener change it from there. Targets and Args read
 * the same two selection fields, so both address the same targets.
 */
#include "effects/TweenColorBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenColorBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ColorTargetTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_FromColor", m_FromColor);
    ReadField(f, "m_ToColor", m_ToColor);
}

void TweenColorBehaviour::PlayTween(const glm::vec4& from, const glm::vec4& to) {
    Targets(ColorTargets::Mode::Color).SetColor(from);
    Tweener::ColorTo(*gameObject(), to, Args());
}

void TweenColorBehaviour::Stop(bool isReset) {
    // The reset uses m_FromColor, whichever way or with whatever colours the tween was played.
    if (isReset) Targets(ColorTargets::Mode::Color).SetColor(m_FromColor);
    StopTween();
}

}  // namespace gs
