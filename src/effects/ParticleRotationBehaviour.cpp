/*
 * Rolls the object's local z angle on a timer built from frame time. Update counts up to
 * durationTime, hands over to RandomRatoteOnce, which asks IsPlaying first, and starts counting
 * again.
 */
#include "effects/ParticleRotationBehaviour.h"

#include <algorithm>

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace gs {

void ParticleRotationBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "m_minAngle", m_minAngle);
    ReadField(f, "m_maxAngle", m_maxAngle);
}

bool ParticleRotationBehaviour::IsPlaying() const {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (ps->isPlaying()) return true;
    return false;
}

float ParticleRotationBehaviour::ParticleSystemLength() const {
    float longest = 0.0f;
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>())
        longest = std::max(longest, ps->duration);
    return longest;
}

void ParticleRotationBehaviour::RandomRatoteOnce(bool) {
    if (IsPlaying()) return;
    // Only z is replaced; x and y are read back and written unchanged.
    glm::vec3 e = transform()->localEulerAngles();
    e.z = Random::Range(m_minAngle, m_maxAngle);
    transform()->SetLocalEulerAngles(e);
}

void ParticleRotationBehaviour::Update() {
    if (rotateTime >= durationTime) {
        // The count restarts even when a playing system refused the roll, so the next try comes a
        // full durationTime later. With durationTime 2 and frames of 0.5, four frames add up to
        // 2.0 and the fifth rolls.
        RandomRatoteOnce(false);
        rotateTime = 0.0f;
    } else {
        rotateTime += Time::deltaTime();
    }
}

}  // namespace gs
