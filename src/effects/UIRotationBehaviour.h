#pragma once
// Spins a UI element about z at m_Speed degrees per second for as long as it
// is enabled (negative speeds turn the other way; a speed of 0 becomes 1).
#include "engine/core/Component.h"

namespace gs {

class UIRotationBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "UIRotationBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: m_Speed.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override { PlayTween(); }
    void OnDisable() override { Stop(false); }

    float m_Speed = 0.0f;

    // An endless local turn, one full turn per 360 / |m_Speed| seconds.
    void PlayTween();
    // Stops every tween of the object (isReset is not used).
    void Stop(bool isReset);
};

}  // namespace gs
