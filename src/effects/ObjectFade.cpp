#include "effects/ObjectFade.h"

#include <algorithm>

#include "engine/core/JsonFields.h"

namespace gs {

void ObjectFade::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "_fadeRatio", _fadeRatio);
    ReadField(f, "_fadeDelay", _fadeDelay);
    ReadField(f, "_color", _color);
}

void ObjectFade::Hold(float amount) {
    _faded = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
    _fadeDelayElapsed = 0.0f;
}

// With a delay of 0.5, a ratio of 2 and frames of 0.25 s, an amount of 1 holds for three frames,
// as the elapsed time is compared before it grows, then goes to 0.5 and 0.
bool ObjectFade::Advance(float dt) {
    if (_fadeDelayElapsed <= _fadeDelay) {
        _fadeDelayElapsed += dt;
        return true;
    }
    if (!(_faded > 0.0f)) return false;
    // A negative rate (a template's) would raise the amount: it stays within 1.
    _faded = std::clamp(_faded - dt * _fadeRatio, 0.0f, 1.0f);
    return true;
}

}  // namespace gs
