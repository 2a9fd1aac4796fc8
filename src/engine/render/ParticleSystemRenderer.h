#pragma once
// Draws the particles of the particle system on the same object with its
// materials (the system itself lives with the animation).
#include "engine/render/Renderer.h"

namespace gs {

class ParticleSystemRenderer : public Renderer {
public:
    enum class RenderMode { Billboard = 0, Stretch = 1, HorizontalBillboard = 2, VerticalBillboard = 3, Mesh = 4 };

    static constexpr std::string_view kTypeName = "ParticleSystemRenderer";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the renderer's, and renderMode (0 to 4).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    RenderMode renderMode = RenderMode::Billboard;
};

}  // namespace gs
