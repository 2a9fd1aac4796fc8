// Pictures and sprites from packs: PNG decoding (bottom row first, bad and
// oversized pictures refused with a reason), sprite geometry from its
// document, and documents that name assets of open packs.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/PngImage.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/Image.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

// A PNG of `w` x `h` RGBA pixels given top row first, as PNG stores them.
std::string EncodePng(int w, int h, const std::vector<std::uint8_t>& topFirst) {
    // libpng wants this struct zeroed before use, with its opaque pointer null; only then are the
    // version and the picture's shape filled in.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out how many bytes are needed and stores that in size.
    // The row stride of 0 means tightly packed rows, so topFirst must hold w * h * 4 bytes.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, topFirst.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, topFirst.data(), 0, nullptr));
    // The second call sets size to the bytes really written, so the string is trimmed to that.
    out.resize(size);
    return out;
}

// The same PNG claiming another width (its header's checksum made right).
std::string WithWidth(std::string png, std::uint32_t width) {
    // The width is the big-endian number at bytes 16 to 19, after the 8-byte signature, the 4-byte
    // chunk length and the 4-byte chunk type. A width of 64 is written as 0, 0, 0, 64.
    for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    // A chunk's checksum covers its type and its data but not its length: 4 + 13 = 17 bytes from
    // byte 12, which puts the stored checksum at byte 29. Without this step a reader would stop at
    // the checksum and never judge the width.
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// The rows differ in alpha as well as in colour, so a flipped picture or a lost alpha shows up in
// the comparisons.
const std::vector<std::uint8_t> kRedOverBlue{255, 0, 0, 255, 255, 0, 0, 255,   // top row: red
                                             0, 0, 255, 128, 0, 0, 255, 128};  // bottom row: half blue

TEST(PngImage, DecodesRgbaBottomRowFirst) {
    PngImage img;
    std::string error;
    ASSERT_TRUE(PngImage::Decode(EncodePng(2, 2, kRedOverBlue), img, error)) << error;
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 2);
    // A row is 2 pixels of 4 bytes, so the bottom row starts at byte 8. Putting it first gives the
    // order Decode has to return.
    std::vector<std::uint8_t> bottomFirst(kRedOverBlue.begin() + 8, kRedOverBlue.end());
    bottomFirst.insert(bottomFirst.end(), kRedOverBlue.begin(), kRedOverBlue.begin() + 8);
    EXPECT_EQ(img.rgba, bottomFirst);
}

// Encoding keeps every byte, the alpha included, and writes the top row first
// as PNG stores it.
TEST(PngImage, EncodesWhatDecodeReadsBack) {
    // Width and height differ so that swapping them would be noticed. The 24 bytes run from 0 to
    // 23 * 11 = 253, so none wraps round and no two are equal.
    PngImage img{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i) img.rgba.push_back(static_cast<std::uint8_t>(i * 11));  // alpha 33, 77, ...
    std::string bytes, error;
    ASSERT_TRUE(PngImage::Encode(img, bytes, error)) << error;
    PngImage back;
    ASSERT_TRUE(PngImage::Decode(bytes, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    PngImage redOverBlue;
    ASSERT_TRUE(PngImage::Decode(EncodePng(2, 2, kRedOverBlue), redOverBlue, error)) << error;
    ASSERT_TRUE(PngImage::Encode(redOverBlue, bytes, error)) << error;
    // Whole files are compared here, not just pixels, so Encode also has to match the helper in
    // compression settings and in the chunks it writes.
    EXPECT_EQ(bytes, EncodePng(2, 2, kRedOverBlue));

    // Each bad picture isolates one rule. A 2 x 2 picture needs 16 bytes, so 15 is one short; -2 *
    // -2 * 4 is also 16, so only a check of the sign catches that one; the wide one has the right
    // byte count and breaks only the limit on its side.
    const struct {
        const char* what;
        PngImage image;
    } bad[] = {
        {"no pixels", PngImage{0, 0, {}}},
        {"too few bytes", PngImage{2, 2, std::vector<std::uint8_t>(15)}},
        {"negative", PngImage{-2, -2, std::vector<std::uint8_t>(16)}},
        {"too wide", PngImage{PngImage::kMaxSide + 1, 1, std::vector<std::uint8_t>((PngImage::kMaxSide + 1) * 4)}},
    };
    for (const auto& c : bad) {
        error.clear();
        EXPECT_FALSE(PngImage::Encode(c.image, bytes, error)) << c.what;
        EXPECT_NE(error.find("pixels"), std::string::npos) << c.what << ": " << error;
        // The string still holds the PNG from the successful Encode above, so this shows that a
        // failing call empties its output.
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

TEST(PngImage, BadPicturesAreRefusedWithAReason) {
    std::string good = EncodePng(2, 2, kRedOverBlue);
    // The altered headers carry correct checksums, so they get as far as the size check or the
    // pixel data. A claimed width of 3 asks for 12 bytes a row where the data has 8. Cutting 20
    // bytes removes the 12-byte end chunk and the tail of the chunk before it.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a PNG", "hello, world", "not a readable PNG"},
        {"nothing", "", "not a readable PNG"},
        {"cut short", good.substr(0, good.size() - 20), "PNG"},
        {"too wide", WithWidth(good, PngImage::kMaxSide + 1), "larger than"},
        {"header and data disagree", WithWidth(good, 3), "does not decode"},
    };
    for (const auto& c : cases) {
        PngImage img;
        std::string error;
        EXPECT_FALSE(PngImage::Decode(c.bytes, img, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(img.rgba.empty()) << c.what;
    }
}

class PackedAssetsTest : public EngineTest {
protected:
    // The name given here becomes the pack's file name, which is what a document's "pack" field is
    // matched against in the last test.
    std::shared_ptr<AssetBundle> Open(const std::string& name, const std::vector<PackEntry>& entries) {
        auto path = (dir.path() / name).string();
        AssetPack::WriteFile(path, entries);
        return AssetBundle::LoadFromFile(path);
    }
    TempDir dir;
};

TEST_F(PackedAssetsTest, TexturesDecodeOnFirstUseAndSayWhyNot) {
    std::string png = EncodePng(2, 2, kRedOverBlue);
    // Forty bytes keep the 8-byte signature and the whole 25-byte header chunk but no pixels. The
    // bad texture therefore still loads as an asset, and its failure appears only when the pixels
    // are asked for.
    auto bundle = Open("pics.pack", {{PackKind::Texture, "good", png}, {PackKind::Texture, "bad", png.substr(0, 40)}});
    auto good = std::dynamic_pointer_cast<Texture2D>(bundle->LoadAsset("good"));
    auto bad = std::dynamic_pointer_cast<Texture2D>(bundle->LoadAsset("bad"));
    ASSERT_TRUE(good && bad);
    EXPECT_EQ(good->GetPixels32().size(), 16u);
    EXPECT_EQ(good->GetPixels32()[3], 128);  // bottom left is the half-transparent blue
    EXPECT_TRUE(good->DecodeError().empty());
    EXPECT_TRUE(bad->GetPixels32().empty());
    EXPECT_FALSE(bad->DecodeError().empty());
}

TEST_F(PackedAssetsTest, SpriteGeometryFromItsDocument) {
    std::string png = EncodePng(2, 2, kRedOverBlue);
    // The header says 64 x 32; sprites take their size from it.
    auto bundle = Open("ui.pack", {
                                      {PackKind::Texture, "atlas", WithWidth(png, 64)},
                                      {PackKind::Sprite, "whole", R"({"texture": "atlas"})"},
                                      {PackKind::Sprite, "bar", R"({"texture": "atlas", "rect": [16, 0, 32, 16],
                                          "border": [4, 2, 8, 2], "pixelsPerUnit": 50, "pivot": [0, 1]})"},
                                      {PackKind::Sprite, "loose", R"({"rect": [0, 0, 10, 10]})"},
                                  });
    // The atlas claims more width than its data holds, so its pixels could not be decoded; the
    // sprites need only the header.
    auto whole = std::dynamic_pointer_cast<Sprite>(bundle->LoadAsset("whole"));
    auto bar = std::dynamic_pointer_cast<Sprite>(bundle->LoadAsset("bar"));
    auto loose = std::dynamic_pointer_cast<Sprite>(bundle->LoadAsset("loose"));
    ASSERT_TRUE(whole && bar && loose);
    // Without a rect the sprite covers the whole texture, 64 x 2 by its header, and without
    // pixelsPerUnit it gets 100.
    EXPECT_EQ(whole->rect(), glm::vec4(0, 0, 64, 2));
    EXPECT_EQ(whole->outerUV(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(whole->pixelsPerUnit(), 100.0f);
    // The rect is x, y, width, height and the UVs are left, bottom, right, top: 16 / 64 = 0.25, 0
    // / 2 = 0, (16 + 32) / 64 = 0.75 and 16 / 2 = 8. Values above 1 are not clamped.
    EXPECT_EQ(bar->outerUV(), glm::vec4(0.25f, 0.0f, 0.75f, 8.0f));
    // The border is left, bottom, right, top in pixels and moves each edge inwards: (16 + 4) / 64,
    // (0 + 2) / 2, (48 - 8) / 64 and (16 - 2) / 2.
    EXPECT_EQ(bar->innerUV(), glm::vec4(20.0f / 64, 1.0f, 40.0f / 64, 7.0f));
    EXPECT_EQ(bar->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(bar->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(loose->outerUV(), glm::vec4(0, 0, 1, 1));  // no texture: the whole square

    for (const char* bad : {R"({"border": [-1, 0, 0, 0]})", R"({"pixelsPerUnit": 0})", R"({"rect": [0, 0, -1, 1]})",
                            R"({"pivot": "middle"})"}) {
        auto pack = Open("bad.pack", {{PackKind::Sprite, "s", bad}});
        // Capturing starts once the pack is open, so the single error counted comes from loading
        // the sprite.
        ConsoleCapture console;
        EXPECT_EQ(pack->LoadAsset("s"), nullptr) << bad;
        EXPECT_EQ(console.errors.size(), 1u) << bad;
    }
}

TEST_F(PackedAssetsTest, DocumentsNameAssetsOfOpenPacks) {
    auto bundle = Open("icons.pack", {{PackKind::Sprite, "star", R"({"rect": [0, 0, 8, 8]})"},
                                      {PackKind::Text, "note", "not a sprite"}});
    auto star = bundle->LoadAsset("star");
    // The argument is pasted in as raw JSON, so a case can put any kind of value in the sprite
    // field, not just an object.
    auto make = [](const std::string& sprite) {
        auto doc = nlohmann::json::parse(R"({"name": "Icon", "rect": true, "components": [
            {"type": "Image", "fields": {"sprite": )" + sprite + "}}]}");
        return SceneDocument::InstantiateTemplate(doc);
    };
    // The template names its component by the string "Image", so the type is registered before the
    // first call to make.
    ComponentRegistry::Register<Image>();
    // A reference may leave out the pack, and a pack that is named matches whatever its case.
    for (const char* ref : {R"({"asset": "star"})", R"({"asset": "star", "pack": "icons.pack"})",
                            R"({"asset": "star", "pack": "ICONS.PACK"})"}) {
        GameObject* go = make(ref);
        ASSERT_TRUE(go) << ref;
        EXPECT_EQ(go->GetComponent<Image>()->sprite(), star) << ref;
    }
    {
        // A well-formed reference to a pack that isn't open is not fatal: the object is still
        // built, its sprite stays null and one error is logged.
        ConsoleCapture console;
        GameObject* go = make(R"({"asset": "star", "pack": "other.pack"})");
        ASSERT_TRUE(go);
        EXPECT_EQ(go->GetComponent<Image>()->sprite(), nullptr);
        ASSERT_EQ(console.errors.size(), 1u);
        EXPECT_NE(console.errors[0].find("in no open pack"), std::string::npos) << console.errors[0];
    }
    // These throw instead, because the reference itself is wrong: an asset that is no sprite, a
    // bare string, or a name or pack that is not a string.
    for (const char* bad : {R"({"asset": "note"})", R"("star")", R"({"asset": 5})", R"({"asset": "star", "pack": 1})"})
        EXPECT_THROW(make(bad), SceneDocumentError) << bad;
    bundle->Unload(false);
    // The local star pointer still holds the sprite, yet the lookup by name finds nothing. The
    // capture takes up the error this logs.
    ConsoleCapture console;
    EXPECT_EQ(make(R"({"asset": "star"})")->GetComponent<Image>()->sprite(), nullptr);  // closed packs serve nothing
}

}  // namespace
}  // namespace gs::test
