/*
 * Runs a looping linear RotateBy of one full turn, with m_Speed setting its duration and
 * direction.
 */
#include "effects/UIRotationBehaviour.h"

#include <cmath>

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace gs {

void UIRotationBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "m_Speed", m_Speed);
}

void UIRotationBehaviour::PlayTween() {
    if (m_Speed == 0.0f) m_Speed = 1.0f;
    TweenArgs a;
    // At m_Speed = -90 a turn takes 360 / 90 = 4 seconds and goes to -360. The zero check above
    // keeps this division finite.
    a.time = 360.0f / std::fabs(m_Speed);
    a.loopType = "Loop";
    a.easeType = "Linear";
    a.isLocal = true;
    Tweener::RotateBy(*gameObject(), {0.0f, 0.0f, m_Speed < 0.0f ? -360.0f : 360.0f}, std::move(a));
}

void UIRotationBehaviour::Stop(bool) { Tweener::Stop(*gameObject()); }

}  // namespace gs
