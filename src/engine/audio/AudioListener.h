#pragma once
// Where the mix hears from: the first enabled listener (normally on the main
// camera). Without one the mix hears from the main camera, or from the
// world's origin when there is none.
#include "engine/core/Component.h"

namespace gs {

class AudioListener : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioListener";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void OnEnable() override;
    void OnDisable() override;

    // The gain of everything heard, 0 to 1 (values outside are pulled in).
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace gs
