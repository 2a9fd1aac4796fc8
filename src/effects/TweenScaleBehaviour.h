#pragma once
// Tweens the local scale of its object from m_FromScale to m_ToScale (the
// button press effect plays it forwards on press and back on release).
#include <glm/glm.hpp>

#include "effects/TweenBehaviour.h"

namespace gs {

class TweenScaleBehaviour : public LoopedTweenBehaviour {
public:
    static constexpr std::string_view kTypeName = "TweenScaleBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the family's, m_FromScale, m_ToScale.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec3 m_FromScale{0.0f};
    glm::vec3 m_ToScale{0.0f};

    // Local scale = from at once, then the tween to `to`.
    void PlayTween(const glm::vec3& from, const glm::vec3& to);
    void PlayForward() override { PlayTween(m_FromScale, m_ToScale); }
    void PlayRevert() { PlayTween(m_ToScale, m_FromScale); }
    // With isReset the scale goes back to m_FromScale; the tween stops.
    void Stop(bool isReset) override;

    void SetFromScale(const glm::vec3& v) { m_FromScale = v; }
    void SetToScale(const glm::vec3& v) { m_ToScale = v; }
    void SetDuration(float duration) { m_Duration = duration; }
    float GetDuration() const { return m_Duration; }
    void SetDelayTime(float delay) { m_DelayTime = delay; }
    float GetDelayTime() const { return m_DelayTime; }
    // The delay and one pass.
    float GetLength() const { return m_Duration + m_DelayTime; }

    using TweenBehaviour::GetTweenName;
    using TweenBehaviour::RegisterTweenFinishEvent;
    using TweenBehaviour::UnRegisterTweenFinishEvent;
};

}  // namespace gs
