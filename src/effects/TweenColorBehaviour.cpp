#include "effects/TweenColorBehaviour.h"

#include "engine/animation/ColorTargets.h"
#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenColorBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LoopedTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_IsUI", m_IsUI);
    ReadNamedEnumField(f, "m_NamedValueColor", m_NamedValueColor, static_cast<int>(NamedValueColor::_TintColor),
                       NamedValueColorFromName);
    ReadField(f, "m_FromColor", m_FromColor);
    ReadField(f, "m_ToColor", m_ToColor);
}

TweenArgs TweenColorBehaviour::Args() {
    TweenArgs a = LoopedTweenBehaviour::Args();
    a.isUI = m_IsUI;
    a.namedColorValue = std::string(NamedValueColorName(m_NamedValueColor));
    return a;
}

void TweenColorBehaviour::PlayTween(const glm::vec4& from, const glm::vec4& to) {
    ResetColor(from, m_IsUI);
    Tweener::ColorTo(*gameObject(), to, Args());
}

void TweenColorBehaviour::Stop(bool isReset) {
    if (isReset) ResetColor(m_FromColor, m_IsUI);
    StopTween();
}

void TweenColorBehaviour::ResetColor(const glm::vec4& color, bool isUI) {
    ColorTargets(*gameObject(), ColorTargets::Mode::Color, isUI, std::string(NamedValueColorName(m_NamedValueColor)))
        .SetColor(color);
}

}  // namespace gs
