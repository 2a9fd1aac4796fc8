#pragma once
// Tweens the local position of its object. With m_IsRelative the two
// vectors are offsets from where the object stands when it plays; without,
// local positions.
#include <glm/glm.hpp>

#include "effects/TweenBehaviour.h"

namespace gs {

class TweenPositionBehaviour : public LoopedTweenBehaviour {
public:
    static constexpr std::string_view kTypeName = "TweenPositionBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the family's, m_FromPosition, m_ToPosition, m_IsRelative.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec3 m_FromPosition{0.0f};
    glm::vec3 m_ToPosition{0.0f};
    bool m_IsRelative = false;

    // Local position = from at once, then the move to `to` (local).
    void PlayTween(const glm::vec3& from, const glm::vec3& to);
    void PlayForward() override;
    void PlayRevert();
    // With isReset the local position goes back to m_FromPosition, taken as
    // a position even in relative mode; the tween stops.
    void Stop(bool isReset) override;

    void SetFromPosition(const glm::vec3& v) { m_FromPosition = v; }
    void SetToPosition(const glm::vec3& v) { m_ToPosition = v; }
    void SetDuration(float duration) { m_Duration = duration; }
    void SetDelayTime(float delay) { m_DelayTime = delay; }

    using TweenBehaviour::GetTweenName;
    using TweenBehaviour::RegisterTweenFinishEvent;
    using TweenBehaviour::UnRegisterTweenFinishEvent;

private:
    glm::vec3 Base() const;
};

}  // namespace gs
