#pragma once
// Tweens the local Euler angles (degrees) of its object. The facility turns
// each angle the short way round to its target.
#include <glm/glm.hpp>

#include "effects/TweenBehaviour.h"

namespace gs {

class TweenRotationBehaviour : public LoopedTweenBehaviour {
public:
    static constexpr std::string_view kTypeName = "TweenRotationBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the family's, m_FromAngle, m_ToAngle.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec3 m_FromAngle{0.0f};
    glm::vec3 m_ToAngle{0.0f};

    // Local Euler angles = from at once, then the rotation to `to` (local).
    void PlayTween(const glm::vec3& from, const glm::vec3& to);
    void PlayForward() override { PlayTween(m_FromAngle, m_ToAngle); }
    void PlayRevert() { PlayTween(m_ToAngle, m_FromAngle); }
    // With isReset the angles go back to m_FromAngle; the tween stops.
    void Stop(bool isReset) override;

    void SetDuration(float duration) { m_Duration = duration; }
    void SetDelayTime(float delay) { m_DelayTime = delay; }

    using TweenBehaviour::GetTweenName;
};

}  // namespace gs
