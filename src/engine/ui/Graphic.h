#pragma once
// Something drawn on a canvas. Headless, nothing is drawn; what matters is
// that a graphic with raycastTarget set is what the event system's raycast
// hits (see UIRaycaster).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gs {

class Graphic : public Component {
public:
    static constexpr std::string_view kTypeName = "Graphic";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: raycastTarget (bool), color ([r, g, b, a]).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    bool raycastTarget = true;
    glm::vec4 color{1.0f};
};

}  // namespace gs
