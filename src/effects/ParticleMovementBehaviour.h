#pragma once
// Makes the particles of the system on its object fly to a target point:
// after startFlyTime each particle is steered straight at `dist` at
// 10000 x speed(time since startFlyTime) units a second, and dies once it is
// 80 units or less from it. In every frame the system has no live particle
// (after startFlyTime) the finish callback runs.
//
// The system is set to simulate in local space at creation, and `dist`,
// given as a position in the parent's space, becomes an offset from the
// object before the first frame. Without a particle system on the object the
// component does nothing.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "effects/ParticleMoveFinishCallBack.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Particle.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class ParticleSystem;

class ParticleMovementBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleMovementBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: dist, startFlyTime, speed (keys [[time, value(, in, out)], ...]).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    glm::vec3 dist{0.0f};
    float startFlyTime = 0.1f;
    AnimationCurve speed;
    std::vector<Particle> arrPar;
    int arrCount = 0;
    float aliveTime = 0.0f;
    ParticleMoveFinishCallBack finishCallBack;

    ParticleSystem* par() const;
    void SetFinishCallBack(ParticleMoveFinishCallBack myFinishCallBack) { finishCallBack = std::move(myFinishCallBack); }

    // How close a particle may come before it dies, and the steering factor.
    static constexpr float kArriveDistance = 80.0f;
    static constexpr float kSpeedScale = 10000.0f;

private:
    Handle<ParticleSystem> mPar;
};

}  // namespace gs
