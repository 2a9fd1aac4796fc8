/*
 * Sets the start angles on the transform and has Tweener rotate from there, under the arguments
 * the base classes gather.
 */
#include "effects/TweenRotationBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenRotationBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LoopedTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_FromAngle", m_FromAngle);
    ReadField(f, "m_ToAngle", m_ToAngle);
}

void TweenRotationBehaviour::PlayTween(const glm::vec3& from, const glm::vec3& to) {
    // RotateTo gets no start angles, so they must be set first.
    transform()->SetLocalEulerAngles(from);
    Tweener::RotateTo(*gameObject(), to, Args());
}

void TweenRotationBehaviour::Stop(bool isReset) {
    // Goes to m_FromAngle even after PlayRevert.
    if (isReset) transform()->SetLocalEulerAngles(m_FromAngle);
    StopTween();
}

}  // namespace gs
