#pragma once
// One drawable part of a rigged character: a rectangle in its object's
// plane (local x and y), drawn with a sprite or a flat colour, in the
// character's drawing order (`drawOrder`, higher on top).
#include <glm/glm.hpp>

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"

namespace gs {

class CubismDrawable : public Component {
public:
    static constexpr std::string_view kTypeName = "CubismDrawable";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: rect ([x, y, width, height]), sprite (an asset reference),
    // color, drawOrder.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    glm::vec4 rect{-0.5f, -0.5f, 1.0f, 1.0f};
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    int drawOrder = 0;
};

}  // namespace gs
