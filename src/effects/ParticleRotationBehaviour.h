#pragma once
// Gives an effect a random roll about z (from m_minAngle to m_maxAngle
// degrees, the engine's Random) at creation and then once per durationTime
// (the longest duration of the particle systems below it), each time only if
// none of them is playing. Without particle systems durationTime is 0, and
// the roll is tried in every frame.
#include "engine/core/Component.h"

namespace gs {

class ParticleRotationBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleRotationBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: m_minAngle, m_maxAngle.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void Awake() override { RandomRatoteOnce(false); }
    void Start() override { durationTime = ParticleSystemLength(); }
    void Update() override;

    float m_minAngle = 0.0f;
    float m_maxAngle = 360.0f;
    float durationTime = 0.0f;
    float rotateTime = 0.0f;

    // A new roll unless a particle system of the object or below it plays
    // (the flag is not used).
    void RandomRatoteOnce(bool isForce);
    bool IsPlaying() const;
    // The longest duration of the particle systems of the object and below.
    float ParticleSystemLength() const;
};

}  // namespace gs
