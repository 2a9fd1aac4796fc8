#pragma once
// A sprite: a rectangle cut from a texture of the same pack.
#include <glm/glm.hpp>

#include <memory>

#include "engine/assets/Texture2D.h"

namespace gs {

class Sprite : public Object {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, glm::vec4 rect)
        : Object(std::move(name)), mTexture(std::move(texture)), mRect(rect) {}
    static constexpr std::string_view kTypeName = "Sprite";
    std::string_view TypeName() const override { return kTypeName; }
    const std::shared_ptr<Texture2D>& texture() const { return mTexture; }
    glm::vec4 rect() const { return mRect; }

private:
    std::shared_ptr<Texture2D> mTexture;
    glm::vec4 mRect;
};

}  // namespace gs
