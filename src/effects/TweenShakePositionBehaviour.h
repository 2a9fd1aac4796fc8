#pragma once
// Shakes its object around its rest position m_Position by up to m_Amount
// on each axis. The rest position is recorded before the first frame;
// stopping always puts the object back there. Every completion report
// reaches the callback, whatever it names; there is no loop.
#include <glm/glm.hpp>

#include "effects/TweenBehaviour.h"

namespace gs {

class TweenShakePositionBehaviour : public TweenBehaviour {
public:
    static constexpr std::string_view kTypeName = "TweenShakePositionBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the family's (no loop), m_Amount, m_Position.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Disabling always stops (and so puts the object back).
    void OnDisable() override;
    // Records the local position as the rest position.
    void Start() override;

    glm::vec3 m_Amount{0.0f};
    glm::vec3 m_Position{0.0f};

    // A shake of `amount` (local space).
    void PlayTween(const glm::vec3& amount);
    void PlayForward() override { PlayTween(m_Amount); }
    // Back to m_Position whatever isReset says; the shake stops.
    void Stop(bool isReset) override;

protected:
    bool FiltersReports() const override { return false; }
};

}  // namespace gs
