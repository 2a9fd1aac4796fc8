/*
 * Simulates particles in a buffer capped at mMax. Update passes the frame time to Simulate, which
 * ages and moves the live particles, drops the dead and then emits new ones through Emit and
 * EmitOne. Two flags steer it: mEmitting says whether the rate produces particles, and mPlaying
 * stays set after a one-shot cycle until the last particle dies. Particles can also be emitted by
 * hand or exchanged through GetParticles and SetParticles.
 */
#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/JsonFields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace gs {

namespace {
constexpr float kPi = 3.14159265358979f;

// A direction uniform on the unit sphere.
glm::vec3 RandomDirection() {
    // A uniform height with a uniform angle spreads points evenly over the sphere. A height of 0.6
    // gives a circle of radius 0.8.
    float z = Random::Range(-1.0f, 1.0f);
    float a = Random::Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

void ParticleSystem::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "duration", duration);
    ReadField(f, "loop", loop);
    ReadField(f, "playOnAwake", playOnAwake);
    ReadField(f, "startLifetime", startLifetime);
    ReadField(f, "startSpeed", startSpeed);
    ReadField(f, "startSize", startSize);
    ReadField(f, "startColor", startColor);
    int max = mMax;
    if (ReadField(f, "maxParticles", max)) {
        // A document with a negative count is rejected, whereas the setter clamps it to 0.
        if (max < 0) throw SceneDocumentError("field 'maxParticles' must not be negative");
        SetMaxParticles(max);
    }
    ReadNamedEnumField(f, "simulationSpace", simulationSpace, {"Local", "World"});
    ReadField(f, "rateOverTime", rateOverTime);
}

void ParticleSystem::SetMaxParticles(int count) {
    mMax = std::max(0, count);
    // Cuts from the end of the buffer, where EmitOne adds. The reserve below lets emission up to
    // the cap run without reallocating.
    if (static_cast<int>(mParticles.size()) > mMax) mParticles.resize(static_cast<std::size_t>(mMax));
    mParticles.reserve(static_cast<std::size_t>(mMax));
}

void ParticleSystem::Awake() {
    mParticles.reserve(static_cast<std::size_t>(mMax));
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    if (!mPlaying) {
        // Starting from a stop begins a new cycle; a call during play keeps the time and the
        // emission remainder.
        if (!mEmitting) {
            mTime = 0.0f;
            mEmitDebt = 0.0f;
        }
        mPlaying = true;
    }
    mEmitting = true;
}

// Live particles stay and finish their lives, since Simulate moves them whatever the flags say;
// Clear removes them.
void ParticleSystem::Stop() {
    mPlaying = false;
    mEmitting = false;
}

void ParticleSystem::Clear() { mParticles.clear(); }

// Works while stopped too; what exceeds the cap is dropped.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < mMax; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    glm::vec3 dir = RandomDirection();
    // Local particles start at the origin with an unturned direction; world ones take the object's
    // position and orientation at birth and then no longer follow it.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->position();
        dir = transform()->TransformDirection(dir);
    }
    p.velocity = dir * startSpeed;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    mParticles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Existing particles advance before emission, so new ones are not aged in the step that
    // creates them.
    for (Particle& p : mParticles) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(mParticles, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });

    if (mPlaying && mEmitting) {
        float cycle = std::max(duration, 0.0f);
        // A one-shot emits only for the part of the step inside its cycle: at 0.9 of 1 second, a
        // step of 0.25 counts as 0.1.
        float emitFor = std::min(dt, std::max(cycle - mTime, 0.0f));
        if (loop) emitFor = dt;
        mTime += dt;
        if (rateOverTime > 0.0f) {
            // The fraction is carried over, so low rates work at any frame rate: 10 per second
            // over 0.25 seconds owes 2.5, emits 2 and keeps 0.5.
            mEmitDebt += rateOverTime * emitFor;
            int n = static_cast<int>(mEmitDebt);
            mEmitDebt -= static_cast<float>(n);
            Emit(n);
        }
        if (mTime >= cycle) {
            // A looping system with zero duration skips the wrap, as fmod by 0 gives NaN, and goes
            // on emitting.
            if (loop && cycle > 0.0f) {
                mTime = std::fmod(mTime, cycle);
            } else if (!loop) {
                mTime = cycle;
                mEmitting = false;
            }
        }
    }
    if (mPlaying && !mEmitting && mParticles.empty()) mPlaying = false;
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    int n = std::min(size, static_cast<int>(mParticles.size()));
    // Also covers a negative size, which makes n negative.
    if (n <= 0 || !out) return 0;
    std::copy_n(mParticles.begin(), n, out);
    return n;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
    mParticles.clear();
    if (!in) return;
    // Entries already dead are skipped and take no room under the cap; a null array just empties
    // the buffer.
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < mMax; ++i)
        if (in[i].remainingLifetime > 0.0f) mParticles.push_back(in[i]);
}

}  // namespace gs
