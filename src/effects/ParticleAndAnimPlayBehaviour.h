#pragma once
// Holds back every particle system, clip animation and animator of its
// object and below (found before the first frame) for m_DelayTime seconds,
// then starts them all at once; only once in the component's life.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class Animation;
class Animator;
class ParticleSystem;

class ParticleAndAnimPlayBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleAndAnimPlayBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: m_DelayTime.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // Collects what it holds back, and holds it.
    void Start() override;
    void Update() override;

    float m_DelayTime = 0.0f;
    float m_Timer = 0.0f;
    bool m_HasPlayed = false;

    // Stops every particle system and clip animation; animators at speed 0.
    void Pause();
    // Plays every clip animation and particle system; animators at speed 1.
    void Play();

    // What it holds back, those destroyed since left out.
    std::vector<ParticleSystem*> m_Particles() const;
    std::vector<Animation*> m_Animations() const;
    std::vector<Animator*> m_Animators() const;

private:

    std::vector<Handle<ParticleSystem>> mParticles;
    std::vector<Handle<Animation>> mAnimations;
    std::vector<Handle<Animator>> mAnimators;
};

}  // namespace gs
