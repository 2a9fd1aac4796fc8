#pragma once
// A picture from a pack: its encoded bytes (PNG), its size (read from the
// header when the pack is opened) and, decoded on first use, its pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace gs {

class Texture2D : public Object {
public:
    enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
    enum class WrapMode { Repeat = 0, Clamp = 1 };

    Texture2D(std::string name, std::string bytes, int width, int height)
        : Object(std::move(name)), mBytes(std::move(bytes)), mWidth(width), mHeight(height) {}
    // A picture made in code: `rgba` holds width * height * 4 bytes, bottom
    // row first (a shorter buffer is padded with transparent black).
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    static constexpr std::string_view kTypeName = "Texture2D";
    std::string_view TypeName() const override { return kTypeName; }
    const std::string& bytes() const { return mBytes; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Pixels as 8-bit RGBA, bottom row first; decoded from the bytes the
    // first time. Empty when they do not decode (DecodeError says why).
    const std::vector<std::uint8_t>& GetPixels32() const;
    const std::string& DecodeError() const;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

private:
    void Decode() const;

    std::string mBytes;
    int mWidth;
    int mHeight;
    mutable bool mDecoded = false;
    mutable std::vector<std::uint8_t> mPixels;
    mutable std::string mError;
};

}  // namespace gs
