/*
 * Moves the object between two local positions, resolving relative offsets to absolute positions
 * before PlayTween, which knows nothing of m_IsRelative.
 */
#include "effects/TweenPositionBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenPositionBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LoopedTweenBehaviour::ApplyFields(f, refs);
    ReadField(f, "m_FromPosition", m_FromPosition);
    ReadField(f, "m_ToPosition", m_ToPosition);
    ReadField(f, "m_IsRelative", m_IsRelative);
}

glm::vec3 TweenPositionBehaviour::Base() const { return m_IsRelative ? transform()->localPosition : glm::vec3(0.0f); }

void TweenPositionBehaviour::PlayForward() {
    // Read once, before PlayTween moves the object. Standing at x = 10 with offsets -5 and 0, the
    // object jumps to 5 and moves to 10; PlayRevert from there starts at 10 and moves to 5.
    glm::vec3 p = Base();
    PlayTween(p + m_FromPosition, p + m_ToPosition);
}

void TweenPositionBehaviour::PlayRevert() {
    glm::vec3 p = Base();
    PlayTween(p + m_ToPosition, p + m_FromPosition);
}

void TweenPositionBehaviour::PlayTween(const glm::vec3& from, const glm::vec3& to) {
    transform()->localPosition = from;
    Tweener::MoveTo(*gameObject(), to, Args());
}

void TweenPositionBehaviour::Stop(bool isReset) {
    if (isReset) transform()->localPosition = m_FromPosition;
    StopTween();
}

}  // namespace gs
