/*
 * Holds a picture's pixels, either given by code or unpacked from PNG bytes the first time the
 * pixels or the error text are asked for.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>

#include "engine/assets/PngImage.h"

namespace gs {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Object(std::move(name)), mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mDecoded(true) {
    // The buffer fits the clamped size exactly: a longer one is cut, and a negative width gives no
    // pixels.
    rgba.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4, 0);
    mPixels = std::move(rgba);
}

const std::vector<std::uint8_t>& Texture2D::GetPixels32() const {
    Decode();
    return mPixels;
}

const std::string& Texture2D::DecodeError() const {
    Decode();
    return mError;
}

void Texture2D::Decode() const {
    if (mDecoded) return;
    // Set before the attempt, so a failed decode is not tried again and mError stays as it was.
    mDecoded = true;
    PngImage image;
    if (!PngImage::Decode(mBytes, image, mError)) return;
    if (image.width != mWidth || image.height != mHeight) {
        mError = "PNG header and picture disagree on the size";
        return;
    }
    mPixels = std::move(image.rgba);
}

}  // namespace gs
