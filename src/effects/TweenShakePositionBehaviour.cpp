/*
 * Start records the object's place, PlayTween hands the shake to Tweener, and Stop restores the
 * recorded place before ending the tween.
 */
#include "effects/TweenShakePositionBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenShakePositionBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    TweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_Amount", m_Amount);
    ReadField(f, "m_Position", m_Position);
}

void TweenShakePositionBehaviour::OnDisable() { Stop(false); }

// Replaces any m_Position that ApplyFields has read before, so from here on Stop returns to this
// place.
void TweenShakePositionBehaviour::Start() { m_Position = transform()->localPosition; }

void TweenShakePositionBehaviour::PlayTween(const glm::vec3& amount) {
    Tweener::ShakePosition(*gameObject(), amount, Args());
}

void TweenShakePositionBehaviour::Stop(bool) {
    transform()->localPosition = m_Position;
    StopTween();
}

}  // namespace gs
