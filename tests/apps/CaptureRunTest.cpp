// `gameshell run --capture`: a game whose script puts a screen from its pack
// on a 320 x 200 screen (set with --set) — a full-screen image, a sprite
// from a PNG in the pack, a filled bar, a rectangle mask, a text — and the
// captured picture read back at known points.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunGame.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// A 2 x 1 PNG: red, then green.
std::string TwoTexels() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
    // ARGB32 holds a pixel as one native-endian 32-bit word with alpha in the top byte, so the
    // constants below mean the same on any byte order. With a single row the stride does not
    // matter.
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    px[0] = 0xFFFF0000;
    px[1] = 0xFF00FF00;
    // Cairo has to be told about pixels written directly into its memory, or it may go on using
    // what it had cached.
    cairo_surface_mark_dirty(s);
    std::string bytes;
    // Cairo delivers the PNG in pieces, so the callback appends. It captures nothing, as it must
    // convert to a C function pointer; the string reaches it through the closure argument.
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* d, unsigned int n) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// An object anchored at its parent's bottom left, with one component.
std::string At(const char* name, int x, int y, int w, int h, const std::string& component,
               const std::string& children = "") {
    // With both anchors and the pivot at 0,0, the position is the bottom-left corner and sizeDelta
    // is the whole size: 10, 10, 100, 50 covers x 10 to 110 and y 10 to 60. The component and
    // children are pasted in as raw JSON, and an empty children string gives an empty list.
    return std::string(R"({"name": ")") + name + R"(", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0],)" +
           R"("pivot": [0, 0], "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}, \"components\": [" + component +
           "], \"children\": [" + children + "]}";
}

void WriteGame(const fs::path& tree) {
    WriteFile(tree / "packs" / "ui" / "pack.json", "{}");
    WriteFile(tree / "packs" / "ui" / "Tex.png", TwoTexels());
    WriteFile(tree / "packs" / "ui" / "Icon.sprite.json", R"({"texture": "Tex", "rect": [0, 0, 2, 1]})");
    // Back comes first so that the others are painted over it. Clip covers x 150 to 200 and y 10
    // to 60, while its child Big covers x 50 to 350 and y -90 to 210, so only the mask keeps
    // yellow out of the points checked beside and above it.
    std::string children =
        R"({"name": "Back", "rect": true, "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "Image", "fields": {"color": [0, 0, 1, 1]}}]},)" +
        At("Sprite", 10, 10, 100, 50, R"({"type": "Image", "fields": {"sprite": {"asset": "Icon"}}})") + "," +
        At("Bar", 10, 100, 200, 20,
           R"({"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}})") + "," +
        At("Clip", 150, 10, 50, 50, R"({"type": "RectMask2D"})",
           At("Big", -100, -100, 300, 300, R"({"type": "Image", "fields": {"color": [1, 1, 0, 1]}})")) + "," +
        At("Label", 10, 150, 100, 40, R"({"type": "Text", "fields": {"text": "HHHH", "fontSize": 30}})");
    WriteFile(tree / "packs" / "ui" / "Shot.template.json",
              R"({"name": "Shot", "rect": true, "components": [{"type": "Canvas", "fields": {"renderMode": 0}}],
                  "children": [)" + children + "]}");
    // The callback logs the object's name, or "none" when it gets no object, so the test can tell
    // a failed load from a wrong picture.
    WriteRunGame(tree, R"(function GameInit()
    ResourceManager.GetInstance():CreateGameObject("ui", "Shot", function(go)
        log:LogDebug("shot: " .. (go and go.name or "none"))
    end)
end
function LuaMainTick(ms) end
function GameExit() end
)");
}

TEST(CaptureRunTest, AScreenFromAPackReadBackAtKnownPoints) {
    TempDir dir;
    WriteGame(dir.path() / "game");
    fs::path shot = dir.path() / "shot.png";
    std::string cmd = std::string(GS_GAMESHELL) + " run --source " + (dir.path() / "game").string() + " --data-dir " +
                      (dir.path() / "data").string() +
                      " --frames 12 --fixed-dt 0.02 --set screen.width=320 --set screen.height=200 --capture 10:" +
                      shot.string() + " > /dev/null 2>&1";
    // The program's output is thrown away, so the log file read next is what explains a failure.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string log = ReadFile(dir.path() / "data" / "resources" / "game.log");
    ASSERT_NE(log.find("shot: Shot"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;

    cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
    // Cairo returns a surface even when the file cannot be read and keeps the error in its status,
    // so this has to pass before the size and pixels mean anything.
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(s), 320);
    ASSERT_EQ(cairo_image_surface_get_height(s), 200);
    // 0xRRGGBB at screen pixels (y up, as the UI has them).
    auto pixel = [&](int x, int y) {
        // Image rows run from the top down, so y is turned over: y 0 is row 199 and y 199 is row
        // 0. Rows are stride bytes apart, which may be more than 4 * width. The mask drops the top
        // byte, leaving the colour alone.
        auto* row = cairo_image_surface_get_data(s) + (199 - y) * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    // Points lie a few pixels to either side of an edge. The bar is filled up to 10 + 200 * 0.25 =
    // 60, so x 55 is white and x 65 shows the blue behind. The sprite's two texels are stretched
    // over x 10 to 110, so x 15 and x 105 stay near its ends, away from the middle where they may
    // blend.
    struct Point {
        const char* what;
        int x, y;
        std::uint32_t rgb;
    } points[] = {
        {"the full-screen image", 5, 195, 0x0000FF}, {"the full-screen image", 315, 5, 0x0000FF},
        {"the sprite's red texel", 15, 20, 0xFF0000}, {"the sprite's green texel", 105, 20, 0x00FF00},
        {"beside the sprite", 115, 20, 0x0000FF},   {"the bar's filled quarter", 55, 110, 0xFFFFFF},
        {"the bar's empty part", 65, 110, 0x0000FF}, {"inside the mask", 175, 35, 0xFFFF00},
        {"left of the mask", 145, 35, 0x0000FF},    {"above the mask", 175, 65, 0x0000FF},
    };
    for (const auto& p : points) EXPECT_EQ(pixel(p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;
    // Glyph shapes vary with the font, so no single point is checked: the label's 100 x 40 box
    // must hold more than 100 fully white pixels. Blended edge pixels do not count.
    int lit = 0;
    for (int y = 150; y < 190; ++y)
        for (int x = 10; x < 110; ++x) lit += pixel(x, y) == 0xFFFFFF;
    EXPECT_GT(lit, 100) << "the text";
    cairo_surface_destroy(s);
}

}  // namespace
}  // namespace gs::test
