#pragma once
// A sprite: a rectangle cut from a texture of the same pack, with the
// border that nine-slicing keeps unstretched and the pixels that make one
// unit of size.
//
// Rectangles are in texture pixels with the origin at the bottom left. The
// outer UV rectangle is the sprite's rectangle as fractions of the texture
// (the whole 0..1 square without a texture); the inner one leaves the
// border out.
#include <glm/glm.hpp>

#include <memory>

#include "engine/assets/Texture2D.h"

namespace gs {

class Sprite : public Object {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, glm::vec4 rect, glm::vec4 border = glm::vec4(0.0f),
           float pixelsPerUnit = 100.0f, glm::vec2 pivot = glm::vec2(0.5f))
        : Object(std::move(name)),
          mTexture(std::move(texture)),
          mRect(rect),
          mBorder(border),
          mPixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
          mPivot(pivot) {}
    static constexpr std::string_view kTypeName = "Sprite";
    std::string_view TypeName() const override { return kTypeName; }
    const std::shared_ptr<Texture2D>& texture() const { return mTexture; }
    // x, y, width, height in texture pixels.
    glm::vec4 rect() const { return mRect; }
    // Left, bottom, right, top, in pixels.
    glm::vec4 border() const { return mBorder; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    // Normalised within the rectangle.
    glm::vec2 pivot() const { return mPivot; }

    // uMin, vMin, uMax, vMax.
    glm::vec4 outerUV() const;
    glm::vec4 innerUV() const;

private:
    glm::vec4 UV(glm::vec4 pixels) const;

    std::shared_ptr<Texture2D> mTexture;
    glm::vec4 mRect;
    glm::vec4 mBorder;
    float mPixelsPerUnit;
    glm::vec2 mPivot;
};

}  // namespace gs
