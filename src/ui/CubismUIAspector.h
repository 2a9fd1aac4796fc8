#pragma once
// On a rigged character shown in the UI: before the first frame its scale
// grows by how much taller and narrower the safe area is than the design
// screen, so the character keeps its size against the UI's width. The
// design shape and wider screens leave it as it is.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gs {

class CubismUIAspector : public Component {
public:
    static constexpr std::string_view kTypeName = "CubismUIAspector";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // With H, W the design height and width and a the safe area's width over
    // its height: the local scale times (W / a) / H when H a < W, else
    // unchanged. A safe area without width or height changes nothing.
    void Start() override;
    // The factor Start multiplies the scale by, for a safe area `safeSize`.
    static float ScaleFactor(glm::vec2 safeSize, glm::vec2 designSize);
};

}  // namespace gs
