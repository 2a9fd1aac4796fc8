#pragma once
// The plain full-screen fade: it starts black ("_FadeFactor" 0) and fades
// in or out on request over 1.5 seconds.
#include "effects/ScreenFade.h"

namespace gs {

class OVRScreenFadeBehaviour : public ScreenFade {
public:
    OVRScreenFadeBehaviour() : ScreenFade(1.5f, 1.5f, 0.0f) {}
    static constexpr std::string_view kTypeName = "OVRScreenFadeBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace gs
