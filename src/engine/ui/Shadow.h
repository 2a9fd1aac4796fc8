#pragma once
// A shadow under a graphic of its object: a copy of the graphic's mesh,
// moved by effectDistance and drawn beneath it in effectColor (whose alpha
// the graphic's vertex alpha multiplies when useGraphicAlpha is set).
// Changing the colour or the distance rebuilds the graphic's mesh.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/IMeshModifier.h"

namespace gs {

class Graphic;

class Shadow : public Component, public IMeshModifier {
public:
    static constexpr std::string_view kTypeName = "Shadow";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: effectColor ([r, g, b, a]), effectDistance ([x, y]), useGraphicAlpha.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void ModifyMesh(VertexHelper& vh) override;

    glm::vec4 effectColor() const { return mColor; }
    void SetEffectColor(const glm::vec4& color);
    glm::vec2 effectDistance() const { return mDistance; }
    void SetEffectDistance(const glm::vec2& distance);
    bool useGraphicAlpha() const { return mUseGraphicAlpha; }
    void SetUseGraphicAlpha(bool use);

protected:
    // Rebuilds `vh` as a copy of its mesh at each offset, in the effect
    // colour, followed by the mesh itself.
    void AddCopies(VertexHelper& vh, const glm::vec2* offsets, int count) const;

private:
    void Changed();

    glm::vec4 mColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 mDistance{1.0f, -1.0f};
    bool mUseGraphicAlpha = true;
};

}  // namespace gs
