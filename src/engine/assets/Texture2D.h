#pragma once
// A picture from a pack: its encoded bytes (PNG) and size. Headless, nothing
// is decoded beyond the size.
#include <string>

#include "engine/core/Object.h"

namespace gs {

class Texture2D : public Object {
public:
    Texture2D(std::string name, std::string bytes, int width, int height)
        : Object(std::move(name)), mBytes(std::move(bytes)), mWidth(width), mHeight(height) {}
    static constexpr std::string_view kTypeName = "Texture2D";
    std::string_view TypeName() const override { return kTypeName; }
    const std::string& bytes() const { return mBytes; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    std::string mBytes;
    int mWidth;
    int mHeight;
};

}  // namespace gs
