/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified API. Decode and Encode
 * apply the same size limits and the same negative stride, so a picture that is encoded and
 * decoded again keeps its row order.
 */
#include "engine/assets/PngImage.h"

#include <png.h>

#include <cstddef>

namespace gs {

bool PngImage::Decode(std::string_view bytes, PngImage& out, std::string& error) {
    // Clearing first means a failed decode leaves an empty picture, not the previous one.
    out = PngImage{};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The header's size is checked before any pixels are allocated. The total matters as well as
    // the sides: 16384 x 4096 is exactly 64 Mpx and passes, while 16384 x 16384 is four times too
    // many.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        static_cast<long long>(image.width) * image.height > kMaxPixels) {
        error = "PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels is larger than " + std::to_string(kMaxSide) + " on a side or " +
                std::to_string(kMaxPixels) + " pixels in all";
        png_image_free(&image);
        return false;
    }
    // The format must be set before the size and stride macros, which derive four bytes per pixel
    // from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride stores the bottom row first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        error = std::string("PNG does not decode: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

bool PngImage::Encode(const PngImage& image, std::string& bytes, std::string& error) {
    bytes.clear();
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide ||
        static_cast<long long>(image.width) * image.height > kMaxPixels) {
        error = "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels cannot be encoded";
        return false;
    }
    // libpng gets a bare pointer and trusts the dimensions, so a shorter vector would be read past
    // its end.
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels holds " +
                std::to_string(image.rgba.size()) + " bytes";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The rows are held bottom first: a negative stride writes them top first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    // A first guess that most pictures fit; libpng says what a bigger one needs.
    png_alloc_size_t size = image.rgba.size() / 2 + 1024;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bytes.resize(size);
        // libpng overwrites `size` with the bytes it needs. For 100 x 100 the first offer is 40000
        // / 2 + 1024 = 21024; if 30000 come back, the second attempt offers those.
        png_alloc_size_t room = size;
        if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), stride, nullptr)) {
            bytes.resize(size);
            return true;
        }
        if (size <= room) break;  // not for lack of room
    }
    error = std::string("PNG does not encode: ") + png.message;
    png_image_free(&png);
    bytes.clear();
    return false;
}

}  // namespace gs
