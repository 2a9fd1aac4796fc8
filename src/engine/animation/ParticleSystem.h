#pragma once
// A particle system with a simple emitter: while it plays it emits
// rateOverTime particles a second (at most maxParticles alive) from its
// object's position, each flying off in a random direction (the engine's
// Random, so seeded runs repeat) at startSpeed, with startLifetime,
// startSize and startColor. One cycle lasts `duration` seconds; a looping
// system starts the next, another stops emitting and stops playing once
// its last particle has died.
//
// Each frame (Update): live particles age by the frame time and those with
// no lifetime left die; the rest move by their velocity; then the emitter
// adds the frame's new particles. The buffer is made once for maxParticles,
// so a running system allocates nothing.
#include <glm/glm.hpp>

#include <vector>

#include "engine/animation/Particle.h"
#include "engine/core/Component.h"

namespace gs {

enum class ParticleSystemSimulationSpace : int { Local = 0, World = 1 };

class ParticleSystem : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: duration, loop, playOnAwake, startLifetime, startSpeed,
    // startSize, startColor ([r, g, b, a]), maxParticles (0 or more),
    // simulationSpace (0 or "Local", 1 or "World"), rateOverTime.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // With playOnAwake, plays.
    void Awake() override;
    void Update() override;

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float rateOverTime = 10.0f;

    int maxParticles() const { return mMax; }
    // Negative counts as 0; particles beyond the new limit die.
    void SetMaxParticles(int count);

    // From Play until Stop, or until a non-looping cycle has ended and its
    // last particle has died.
    bool isPlaying() const { return mPlaying; }
    bool isEmitting() const { return mPlaying && mEmitting; }
    bool isStopped() const { return !mPlaying && mParticles.empty(); }
    // Seconds into the current cycle.
    float time() const { return mTime; }
    int particleCount() const { return static_cast<int>(mParticles.size()); }

    // Starts (or resumes) playing; a stopped system starts a new cycle.
    void Play();
    // Stops emitting and playing; live particles live out their lifetime.
    void Stop();
    // Kills every particle.
    void Clear();
    // Adds `count` particles at once (as many as there is room for).
    void Emit(int count);
    // Runs the system for `dt` seconds, playing or not (Update runs it for
    // the frame's time).
    void Simulate(float dt);

    // Copies up to `size` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int size) const;
    // The live particles become the first `count` of `in` (at most
    // maxParticles); those with no lifetime left die at once.
    void SetParticles(const Particle* in, int count);

private:
    void EmitOne();

    std::vector<Particle> mParticles;
    int mMax = 1000;
    bool mPlaying = false;
    bool mEmitting = false;
    float mTime = 0.0f;
    float mEmitDebt = 0.0f;  // particles owed, fractions carried between frames
};

}  // namespace gs
