#pragma once
// A light. Headless it lights nothing; its colour is what fades and colour
// tweens on an object without a renderer drive.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gs {

class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: color ([r, g, b, a]), intensity, range.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
};

}  // namespace gs
