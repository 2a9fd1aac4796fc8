#pragma once
// On the UI camera: before the first frame the camera's viewport becomes
// the safe area's height (the whole width), so the UI keeps clear of
// notches and rounded corners at top and bottom; the horizontal offset of
// the safe area is not applied.
#include "engine/core/Component.h"

namespace gs {

class UICameraBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "UICameraBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Viewport (0, safe y / H, safe width / W, safe height / H); then the
    // canvases are laid out again in it. Nothing without a camera.
    void Start() override;
};

}  // namespace gs
