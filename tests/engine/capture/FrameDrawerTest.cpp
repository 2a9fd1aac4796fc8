#include "engine/capture/FrameDrawer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/capture/ScreenCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// A 200x100 screen, a camera clearing to blue and one overlay canvas.
class FrameDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::ResetForTests();
        gs::ScreenCapture::Reset();
        gs::Screen::SetDeviceSize(200, 100);
        auto* cam = gs::World::Main().CreateGameObject("Camera")->AddComponent<gs::Camera>();
        cam->backgroundColor = {0, 0, 1, 1};
        mCanvas = gs::World::Main().CreateGameObject("Canvas", nullptr, true);
        mCanvas->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
    }
    void TearDown() override {
        gs::World::ResetForTests();
        gs::ScreenCapture::Reset();
    }

    // Anchored at the canvas's bottom-left corner, pivot there too.
    template <class G>
    G* Add(glm::vec2 pos, glm::vec2 size, glm::vec4 color, gs::GameObject* parent = nullptr) {
        auto* go = gs::World::Main().CreateGameObject("G", (parent ? parent : mCanvas)->transform(), true);
        auto* rt = static_cast<gs::RectTransform*>(go->transform());
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        auto* g = go->AddComponent<G>();
        g->color = color;
        return g;
    }

    // 0xRRGGBB at picture coordinates (y down).
    static std::uint32_t Pixel(const gs::FrameDrawer& d, int x, int y) {
        auto* data = cairo_image_surface_get_data(d.surface());
        int stride = cairo_image_surface_get_stride(d.surface());
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    }
    const gs::FrameDrawer& Drawn() {
        mDrawer.emplace(gs::Screen::width(), gs::Screen::height());
        mDrawer->Draw(gs::World::Main());
        return *mDrawer;
    }

    gs::GameObject* mCanvas = nullptr;
    std::optional<gs::FrameDrawer> mDrawer;
};

TEST_F(FrameDrawerTest, ImagesLandWhereTheirRectsAreInHierarchyOrder) {
    auto* full = Add<gs::Image>({0, 0}, {0, 0}, {1, 0, 0, 1});
    auto* rt = static_cast<gs::RectTransform*>(full->gameObject()->transform());
    rt->anchorMax = {1, 1};  // stretched over the whole screen
    Add<gs::Image>({20, 10}, {40, 30}, {0, 1, 0, 1});  // x 20..60, screen y 10..40
    auto* hidden = Add<gs::Image>({0, 0}, {200, 100}, {1, 1, 1, 1});
    hidden->gameObject()->SetActive(false);
    Add<gs::Image>({100, 0}, {50, 50}, {1, 1, 1, 1})->SetEnabled(false);

    const auto& drawn = Drawn();
    EXPECT_EQ(Pixel(drawn, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 199, 99), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 20, 99 - 10), 0x00FF00u);  // bottom-left pixel of the green box
    EXPECT_EQ(Pixel(drawn, 59, 99 - 39), 0x00FF00u);  // its top-right pixel
    EXPECT_EQ(Pixel(drawn, 60, 99 - 20), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 30, 99 - 40), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 120, 80), 0xFF0000u);  // the disabled image is not drawn
}

TEST_F(FrameDrawerTest, CameraClearsAndTranslucentImagesBlend) {
    Add<gs::Image>({0, 0}, {100, 100}, {1, 0, 0, 0.5f});
    const auto& drawn = Drawn();
    EXPECT_EQ(Pixel(drawn, 150, 50), 0x0000FFu);
    std::uint32_t mixed = Pixel(drawn, 50, 50);
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 128, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 1);
}

TEST_F(FrameDrawerTest, CameraCanvasesDrawWithTheirCameraInDepthOrder) {
    // A second camera over the right half; the canvas on it fills its viewport.
    auto* right = gs::World::Main().CreateGameObject("Right")->AddComponent<gs::Camera>();
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    right->backgroundColor = {0, 0, 0, 1};
    auto* onRight = gs::World::Main().CreateGameObject("OnRight", nullptr, true)->AddComponent<gs::Canvas>();
    onRight->SetWorldCamera(right);
    auto* full = Add<gs::Image>({0, 0}, {0, 0}, {0, 1, 0, 1}, onRight->gameObject());
    static_cast<gs::RectTransform*>(full->gameObject()->transform())->anchorMax = {1, 1};
    // A camera-mode canvas without a camera draws over every camera; the
    // overlay canvas is above it.
    auto* loose = gs::World::Main().CreateGameObject("Loose", nullptr, true)->AddComponent<gs::Canvas>();
    loose->sortingOrder = -5;
    Add<gs::Image>({0, 0}, {120, 10}, {1, 0, 0, 1}, loose->gameObject());
    Add<gs::Image>({0, 0}, {10, 10}, {1, 1, 1, 1});
    // The right camera's clear covers what the first drew there: a higher
    // depth draws later, and its canvas stays within its viewport.
    Add<gs::Image>({0, 50}, {200, 10}, {1, 1, 0, 1}, onRight->gameObject());

    const auto& drawn = Drawn();
    EXPECT_EQ(Pixel(drawn, 50, 50), 0x0000FFu);   // the first camera's clear
    EXPECT_EQ(Pixel(drawn, 150, 50), 0x00FF00u);  // the right canvas, over the right clear
    EXPECT_EQ(Pixel(drawn, 110, 99), 0xFF0000u);  // the loose canvas over the right camera
    EXPECT_EQ(Pixel(drawn, 5, 99), 0xFFFFFFu);    // the overlay over the loose canvas
    EXPECT_EQ(Pixel(drawn, 150, 99 - 55), 0xFFFF00u);
    EXPECT_EQ(Pixel(drawn, 50, 99 - 55), 0x0000FFu);  // clipped to the right viewport
}

TEST_F(FrameDrawerTest, FilledImagesCoverTheirAmount) {
    struct Case {
        gs::Image::FillMethod method;
        float amount;
        int filledX, filledY, emptyX, emptyY;  // picture pixels inside the 100x100 box at the left
    } cases[] = {
        {gs::Image::FillMethod::Horizontal, 0.5f, 45, 50, 55, 50},
        {gs::Image::FillMethod::Vertical, 0.25f, 50, 80, 50, 70},
        {gs::Image::FillMethod::Radial360, 0.25f, 30, 80, 70, 80},  // from the bottom, clockwise: bottom-left first
    };
    auto* bar = Add<gs::Image>({0, 0}, {100, 100}, {1, 1, 1, 1});
    bar->SetType(gs::Image::Type::Filled);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        bar->SetFillMethod(c.method);
        bar->SetFillAmount(c.amount);
        const auto& drawn = Drawn();
        EXPECT_EQ(Pixel(drawn, c.filledX, c.filledY), 0xFFFFFFu);
        EXPECT_EQ(Pixel(drawn, c.emptyX, c.emptyY), 0x0000FFu);
    }
}

TEST_F(FrameDrawerTest, TextDrawsInsideItsRectInItsColour) {
    auto* text = Add<gs::Text>({100, 0}, {100, 100}, {1, 1, 0, 1});
    text->text = "HHHH HHHH HHHH";
    text->fontSize = 20;
    text->alignment = gs::TextAnchor::UpperLeft;
    const auto& drawn = Drawn();
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            std::uint32_t p = Pixel(drawn, x, y);
            if (p == 0x0000FFu) continue;
            (x >= 100 ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Pixel(drawn, 150, 95), 0x0000FFu);  // three wrapped lines of 20 px leave the bottom empty
}

TEST_F(FrameDrawerTest, CapturesAreByteIdenticalAndOnlyOnTheirFrames) {
    Add<gs::Image>({10, 10}, {50, 50}, {0, 1, 0, 0.7f});
    Add<gs::Text>({60, 0}, {140, 100}, {1, 1, 1, 1})->text = "Lobby 大厅";
    fs::path dir = fs::temp_directory_path() / ("capture-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    gs::ScreenCapture::CaptureFrame(2, (dir / "a.png").string());
    gs::ScreenCapture::CaptureFrame(2, (dir / "b.png").string());
    gs::ScreenCapture::CaptureEvery(3, dir.string());
    for (long long f = 1; f <= 6; ++f) EXPECT_TRUE(gs::ScreenCapture::EndOfFrame(gs::World::Main(), f).empty());
    gs::ScreenCapture::CaptureScreenshot((dir / "nodir" / "c.png").string());
    EXPECT_EQ(gs::ScreenCapture::EndOfFrame(gs::World::Main(), 7).size(), 1u);

    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_FALSE(read(dir / "a.png").empty());
    EXPECT_EQ(read(dir / "a.png"), read(dir / "b.png"));
    EXPECT_TRUE(fs::exists(gs::ScreenCapture::EveryFileName(dir.string(), 3)));
    EXPECT_TRUE(fs::exists(dir / "frame-000006.png"));
    EXPECT_FALSE(fs::exists(dir / "frame-000004.png"));
    EXPECT_EQ(read(dir / "a.png"), read(dir / "frame-000006.png"));
    fs::remove_all(dir);
}

TEST(FrameDrawer, RefusesScreensItCannotDraw) {
    EXPECT_THROW(gs::FrameDrawer(0, 100), std::invalid_argument);
    EXPECT_THROW(gs::FrameDrawer(100, gs::FrameDrawer::kMaxSide + 1), std::invalid_argument);
}

}  // namespace
