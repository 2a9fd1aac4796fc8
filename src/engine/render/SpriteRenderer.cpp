/*
 * Loads a sprite renderer's fields on top of the base renderer's and works out its local quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

SpriteRenderer::SpriteRenderer() {
    // One material serves all sprite renderers until it is replaced or copied through material().
    static const auto shared = std::make_shared<Material>("Sprites/Default");
    SetSharedMaterial(shared);
}

void SpriteRenderer::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Renderer::ApplyFields(f, refs);
    if (auto s = f.find("sprite"); s != f.end()) sprite = refs.ResolveAssetAs<Sprite>(*s, "sprite");
    ReadField(f, "color", color);
    ReadField(f, "flipX", flipX);
    ReadField(f, "flipY", flipY);
}

glm::vec4 SpriteRenderer::LocalRect() const {
    if (!sprite) return glm::vec4(0.0f);
    glm::vec2 size = glm::vec2(sprite->rect().z, sprite->rect().w) / sprite->pixelsPerUnit();
    // 100 by 50 pixels at 100 per unit with pivot (0.5, 0.5) gives size (1, 0.5) and origin (-0.5,
    // -0.25).
    glm::vec2 origin = -sprite->pivot() * size;
    return {origin.x, origin.y, size.x, size.y};
}

}  // namespace gs
