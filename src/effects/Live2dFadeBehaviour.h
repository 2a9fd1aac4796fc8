#pragma once
// Fades a rigged character by the alpha of its render controller's fade
// colour (the overlay amount), with the shared hold-then-fall timing. The
// controller is found before the first frame; until then, and without one,
// the operations change only the component's own fields.
#include <memory>

#include "effects/ObjectFade.h"
#include "engine/core/Handle.h"

namespace gs {

class CubismRenderController;

class Live2dFadeBehaviour : public ObjectFade {
public:
    static constexpr std::string_view kTypeName = "Live2dFadeBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    void Start() override;
    void Update() override;

    // The amount, held then falling; the fade colour's alpha at once.
    void SetFaded(float faded);
    // The fade colour's red, green and blue (its alpha stays the amount).
    void SetColor(const glm::vec4& color);

    CubismRenderController* crc() const;

private:
    void Write(const glm::vec3& rgb);
    Handle<CubismRenderController> _crc;
};

}  // namespace gs
