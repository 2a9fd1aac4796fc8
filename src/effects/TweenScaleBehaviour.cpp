/*
 * Sets the start scale on the transform and has Tweener scale from there to the end value.
 */
#include "effects/TweenScaleBehaviour.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void TweenScaleBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    LoopedTweenBehaviour::ApplyFields(f, refs);
    // Both vectors default to zero, not one, so an object played with neither set shrinks to
    // nothing.
    ReadField(f, "m_FromScale", m_FromScale);
    ReadField(f, "m_ToScale", m_ToScale);
}

void TweenScaleBehaviour::PlayTween(const glm::vec3& from, const glm::vec3& to) {
    transform()->localScale = from;
    Tweener::ScaleTo(*gameObject(), to, Args());
}

void TweenScaleBehaviour::Stop(bool isReset) {
    if (isReset) transform()->localScale = m_FromScale;
    StopTween();
}

}  // namespace gs
