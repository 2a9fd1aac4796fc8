#pragma once
// Tweens the whole colour of its object: the UI graphics of the object and
// its children (m_IsUI), or the material colour property m_NamedValueColor
// of its renderer (or its light's colour). Scripts cannot register a
// finish callback on it: the callback comes through TweenFinishEvent and
// receives nil for its table.
#include <glm/glm.hpp>

#include "effects/TweenBehaviour.h"

namespace gs {

class TweenColorBehaviour : public ColorTargetTweenBehaviour {
public:
    static constexpr std::string_view kTypeName = "TweenColorBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: those of ColorTargetTweenBehaviour, m_FromColor, m_ToColor
    // ([r, g, b, a]).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec4 m_FromColor{0.0f};
    glm::vec4 m_ToColor{0.0f};

    // Colour = from at once, then the change to `to`.
    void PlayTween(const glm::vec4& from, const glm::vec4& to);
    void PlayForward() override { PlayTween(m_FromColor, m_ToColor); }
    void PlayRevert() { PlayTween(m_ToColor, m_FromColor); }
    // With isReset the colour goes back to m_FromColor; the tween stops.
    void Stop(bool isReset) override;
};

}  // namespace gs
