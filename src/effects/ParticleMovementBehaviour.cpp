/*
 * Steers a system's live particles towards one point each frame. Awake prepares the system and
 * buffer, Start turns the target into an offset, and Update copies the particles out, changes them
 * and writes them back.
 */
#include "effects/ParticleMovementBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Time.h"

namespace gs {

void ParticleMovementBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "dist", dist);
    ReadField(f, "startFlyTime", startFlyTime);
    if (f.is_object())
        if (auto s = f.find("speed"); s != f.end() && !s->is_null()) speed = AnimationCurve::FromDocument(*s, "field 'speed'");
}

ParticleSystem* ParticleMovementBehaviour::par() const { return mPar.Get(); }

void ParticleMovementBehaviour::Awake() {
    auto* ps = gameObject()->GetComponent<ParticleSystem>();
    if (!ps) return;
    mPar = ps;
    arrPar.resize(static_cast<std::size_t>(ps->maxParticles()));
    ps->simulationSpace = ParticleSystemSimulationSpace::Local;
}

// Particle positions are relative to the object, so the target must be too: dist.x of 500 with the
// object at 200 becomes 300. A target assigned after this step must already be an offset.
void ParticleMovementBehaviour::Start() { dist -= transform()->localPosition; }

void ParticleMovementBehaviour::Update() {
    ParticleSystem* ps = par();
    if (!ps) return;
    aliveTime += Time::deltaTime();
    if (aliveTime < startFlyTime) return;
    // The system's maximum may have grown since: the buffer follows it.
    if (arrPar.size() < static_cast<std::size_t>(ps->maxParticles()))
        arrPar.resize(static_cast<std::size_t>(ps->maxParticles()));
    arrCount = ps->GetParticles(arrPar.data(), static_cast<int>(arrPar.size()));
    if (arrCount == 0 && finishCallBack) {
        finishCallBack();
        if (!par()) return;  // the callback destroyed the system
    }
    float factor = speed.Evaluate(aliveTime - startFlyTime) * kSpeedScale;
    for (int i = 0; i < arrCount; ++i) {
        Particle& p = arrPar[static_cast<std::size_t>(i)];
        glm::vec3 d = dist - p.position;
        float length = glm::length(d);
        if (length > kArriveDistance) {
            // With a curve value of 0.05 the factor is 500; an offset of (300, 400, 0) has length
            // 500, giving a velocity of (300, 400, 0). The arrival test also keeps this division
            // away from a zero length.
            p.velocity = d / length * factor;
        } else {
            p.velocity = glm::vec3(0.0f);
            p.remainingLifetime = 0.0f;
        }
    }
    // The loop changed only the buffer; this call hands the new velocities and lifetimes to the
    // system.
    ps->SetParticles(arrPar.data(), arrCount);
}

}  // namespace gs
