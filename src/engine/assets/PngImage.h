#pragma once
// Decoding PNG bytes (libpng's simplified reader) into 8-bit RGBA pixels,
// the bottom row first, as textures hold them, and encoding them back. Bad or
// oversized input gives an error text, never a crash or an unbounded
// allocation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, bottom row first

    // The largest picture decoded, on each side and in all (64 Mpx: 256 MiB).
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    // Decodes `bytes`; false with `error` set when they are not a PNG
    // libpng can read or the picture is larger than the limits.
    static bool Decode(std::string_view bytes, PngImage& out, std::string& error);
    // Encodes `image` as PNG bytes into `bytes`; false with `error` set when
    // its pixels do not match its size or it is larger than Decode reads.
    static bool Encode(const PngImage& image, std::string& bytes, std::string& error);
};

}  // namespace gs
