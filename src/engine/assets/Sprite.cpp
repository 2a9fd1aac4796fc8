/*
 * Turns rectangles of x, y, width and height in pixels into UV corners by dividing by the
 * texture's size.
 */
#include "engine/assets/Sprite.h"

namespace gs {

glm::vec4 Sprite::UV(glm::vec4 p) const {
    if (!mTexture || mTexture->width() <= 0 || mTexture->height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    float w = static_cast<float>(mTexture->width()), h = static_cast<float>(mTexture->height());
    return {p.x / w, p.y / h, (p.x + p.z) / w, (p.y + p.w) / h};
}

glm::vec4 Sprite::outerUV() const { return UV(mRect); }

glm::vec4 Sprite::innerUV() const {
    // A 100 by 50 rectangle at 0, 0 with borders of 10 gives 10, 10, 80, 30.
    glm::vec4 inner{mRect.x + mBorder.x, mRect.y + mBorder.y, mRect.z - mBorder.x - mBorder.z,
                    mRect.w - mBorder.y - mBorder.w};
    return UV(inner);
}

}  // namespace gs
