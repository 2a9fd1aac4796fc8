#pragma once
// Draws a sprite in the scene, tinted by `color`, as a quad of the sprite's
// size in units (its pixels over its pixels per unit) around its pivot.
#include <glm/glm.hpp>

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/render/Renderer.h"

namespace gs {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    static constexpr std::string_view kTypeName = "SpriteRenderer";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the renderer's, and sprite (an asset reference), color,
    // flipX, flipY.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;

    // The quad in the object's local space: x, y, width, height (zero
    // without a sprite).
    glm::vec4 LocalRect() const;
};

}  // namespace gs
