#pragma once
// The timing the two object fades share: SetFaded puts an overlay amount
// (0 to 1) in place and holds it for _fadeDelay seconds, after which it
// falls by _fadeRatio a second to 0, where it rests. The components write the
// amount where their object shows it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gs {

class ObjectFade : public Component {
public:
    unsigned Steps() const override { return kUpdate; }
    // Fields: _fadeRatio, _fadeDelay, _color ([r, g, b, a]).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    float _fadeRatio = 2.0f;
    float _fadeDelay = 0.5f;
    glm::vec4 _color{1.0f};
    float _faded = 0.0f;
    float _fadeDelayElapsed = 0.0f;

protected:
    // _faded = amount within 0..1 (NaN counts as 0); the hold starts again.
    void Hold(float amount);
    // One frame of `dt` seconds: holding, or falling. False when the amount
    // rests at 0 and there is nothing to write.
    bool Advance(float dt);
};

}  // namespace gs
