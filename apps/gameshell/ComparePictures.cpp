/*
 * Decodes two PNG files, counts the pixels that differ and paints a third picture of the same size
 * to show them. ComparePictures checks the tolerance and the sizes before it looks at a pixel, and
 * trouble in reading, decoding, encoding or writing comes out as CompareError. DefaultDiffPath
 * builds a name and touches no file.
 */
#include "ComparePictures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/PngImage.h"

namespace gs {

namespace {

PngImage Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompareError("cannot read " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw CompareError("cannot read " + path);
    PngImage image;
    std::string error;
    if (!PngImage::Decode(bytes, image, error)) throw CompareError(path + ": " + error);
    return image;
}

void Write(const std::string& path, const PngImage& image) {
    std::string bytes, error;
    if (!PngImage::Encode(image, bytes, error)) throw CompareError("cannot write " + path + ": " + error);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in the test below.
    out.close();
    if (!out) throw CompareError("cannot write " + path);
}

}  // namespace

std::string DefaultDiffPath(const std::string& a) {
    // out/a.png gives out/a.diff.png.
    std::filesystem::path p(a);
    return (p.parent_path() / (p.stem().string() + ".diff.png")).string();
}

CompareResult ComparePictures(const std::string& a, const std::string& b, int tolerance, const std::string& diffPath) {
    if (tolerance < 0 || tolerance > 255)
        throw CompareError("the tolerance is " + std::to_string(tolerance) + ": it must be 0 to 255");
    PngImage pa = Load(a), pb = Load(b);
    if (pa.width != pb.width || pa.height != pb.height)
        throw CompareError("the pictures differ in size: " + a + " is " + std::to_string(pa.width) + " x " +
                           std::to_string(pa.height) + ", " + b + " is " + std::to_string(pb.width) + " x " +
                           std::to_string(pb.height));
    CompareResult result{pa.width, pa.height, 0};
    PngImage diff{pa.width, pa.height, std::vector<std::uint8_t>(pa.rgba.size())};
    // One index walks both buffers, four bytes to a pixel, which needs the equal sizes checked
    // above.
    for (std::size_t i = 0; i < pa.rgba.size(); i += 4) {
        bool differs = false;
        // The bytes promote to int, so the difference can be negative before abs. With tolerance
        // 3, 10 against 13 passes and 10 against 14 differs.
        for (int c = 0; c < 4; ++c) differs |= std::abs(pa.rgba[i + c] - pb.rgba[i + c]) > tolerance;
        std::uint8_t* d = &diff.rgba[i];
        if (differs) {
            ++result.differing;
            d[0] = 255, d[1] = 0, d[2] = 0;
        } else {
            // A's luma lifted towards white.
            int luma = (pa.rgba[i] * 299 + pa.rgba[i + 1] * 587 + pa.rgba[i + 2] * 114) / 1000;
            // luma is 0 to 255, so this runs from 192 to 192 + 63 = 255 and fits the byte.
            auto ghost = static_cast<std::uint8_t>(192 + luma / 4);
            d[0] = d[1] = d[2] = ghost;
        }
        // Opaque even where A is transparent, or a mark there would not show.
        d[3] = 255;
    }
    if (!diffPath.empty()) Write(diffPath, diff);
    return result;
}

}  // namespace gs
