#include "engine/capture/FrameDrawer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/capture/ScreenCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/VertexHelper.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"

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

TEST_F(FrameDrawerTest, NestedCanvasesDrawInPlaceUnlessTheySortOnTheirOwn) {
    // Under the overlay canvas: a nested canvas with a red box; a second
    // overlay canvas at order 5 puts a green box over it.
    auto* nested = gs::World::Main().CreateGameObject("Nested", mCanvas->transform(), true);
    auto* nestedCanvas = nested->AddComponent<gs::Canvas>();
    auto* nestedRect = static_cast<gs::RectTransform*>(nested->transform());
    nestedRect->anchorMin = {0, 0};
    nestedRect->anchorMax = {1, 1};
    nestedRect->sizeDelta = {0, 0};
    Add<gs::Image>({0, 0}, {50, 50}, {1, 0, 0, 1}, nested);
    Add<gs::Image>({25, 0}, {50, 50}, {1, 1, 1, 1});  // after the nested canvas in the hierarchy
    auto* top = gs::World::Main().CreateGameObject("Top", nullptr, true)->AddComponent<gs::Canvas>();
    top->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
    top->sortingOrder = 5;
    Add<gs::Image>({0, 0}, {10, 10}, {0, 1, 0, 1}, top->gameObject());

    const auto& inPlace = Drawn();
    EXPECT_EQ(Pixel(inPlace, 10, 80), 0xFF0000u);
    EXPECT_EQ(Pixel(inPlace, 30, 80), 0xFFFFFFu);  // the later sibling is over the nested canvas
    EXPECT_EQ(Pixel(inPlace, 5, 95), 0x00FF00u);

    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 10;
    nested->AddComponent<gs::CanvasGroup>()->SetAlpha(1.0f);
    mCanvas->AddComponent<gs::CanvasGroup>()->SetAlpha(0.5f);  // groups above still count
    const auto& own = Drawn();
    // Red at half over the white at half over the blue.
    EXPECT_NEAR(static_cast<int>(Pixel(own, 30, 80) >> 16), 192, 1);
    EXPECT_NEAR(static_cast<int>(Pixel(own, 30, 80) >> 8 & 0xFF), 64, 1);
    EXPECT_NEAR(static_cast<int>(Pixel(own, 5, 95) >> 16), 128, 1);    // and over the green of order 5
    EXPECT_EQ(gs::UIRaycaster::RaycastAll({30, 20}).front(), nested->transform()->GetChild(0)->gameObject());
}

TEST_F(FrameDrawerTest, WorldSpaceCanvasesDrawThroughTheCamerasThatSeeThem) {
    // The camera sees x -100..100, y -50..50: one world unit a pixel.
    auto* cam = gs::Camera::main() ? gs::Camera::main() : gs::Camera::allCameras().front();
    cam->orthographicSize = 50;
    auto* go = gs::World::Main().CreateGameObject("World", nullptr, true);
    go->AddComponent<gs::Canvas>()->renderMode = gs::Canvas::RenderMode::WorldSpace;
    auto* rt = static_cast<gs::RectTransform*>(go->transform());
    rt->sizeDelta = {40, 20};
    rt->SetPosition({50, 0, 10});
    rt->localScale = {2, 1, 1};
    auto* full = Add<gs::Image>({0, 0}, {0, 0}, {1, 0, 0, 1}, go);
    static_cast<gs::RectTransform*>(full->gameObject()->transform())->anchorMax = {1, 1};
    Add<gs::Image>({0, 0}, {10, 10}, {0, 1, 0, 1}, go);  // the bottom-left corner, 20 x 10 pixels
    // A stencil mask over the top right quarter, with a white box below it
    // over the whole canvas.
    auto* mask = Add<gs::Image>({20, 10}, {20, 10}, {1, 1, 1, 1}, go);
    mask->gameObject()->AddComponent<gs::Mask>()->showMaskGraphic = false;
    Add<gs::Image>({-20, -10}, {40, 20}, {1, 1, 1, 1}, mask->gameObject());

    // The canvas spans x 110..190 and y 40..60 on the screen.
    const auto& drawn = Drawn();
    EXPECT_EQ(Pixel(drawn, 140, 99 - 45), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 115, 99 - 45), 0x00FF00u);
    EXPECT_EQ(Pixel(drawn, 135, 99 - 45), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 160, 99 - 55), 0xFFFFFFu);
    EXPECT_EQ(Pixel(drawn, 140, 99 - 55), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 105, 50), 0x0000FFu);
    EXPECT_EQ(Pixel(drawn, 150, 99 - 65), 0x0000FFu);

    go->SetLayer(5);
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(Pixel(Drawn(), 140, 50), 0x0000FFu);
    cam->cullingMask = -1;
    rt->SetPosition({50, 0, -10});  // behind the camera
    EXPECT_EQ(Pixel(Drawn(), 140, 50), 0x0000FFu);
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

// A texture in code, bottom row first, each texel one of `colors` (0xRRGGBBAA).
std::shared_ptr<gs::Texture2D> MakeTexture(int w, int h, std::vector<std::uint32_t> texels) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t c : texels)
        for (int shift : {24, 16, 8, 0}) rgba.push_back(static_cast<std::uint8_t>(c >> shift));
    auto t = std::make_shared<gs::Texture2D>("t", w, h, std::move(rgba));
    t->filterMode = gs::Texture2D::FilterMode::Point;
    return t;
}

constexpr std::uint32_t R = 0xFF0000FF, G = 0x00FF00FF, W = 0xFFFFFFFF, Y = 0xFFFF00FF, Clear = 0x00000000;

// The same texture as a pack holds it: PNG bytes, decoded when first drawn.
std::shared_ptr<gs::Texture2D> AsPng(const gs::Texture2D& t) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.width(), t.height());
    auto* data = cairo_image_surface_get_data(s);
    const auto& px = t.GetPixels32();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const std::uint8_t* p = &px[static_cast<std::size_t>(((t.height() - 1 - y) * t.width() + x) * 4)];
            auto* out = reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s)) + x;
            *out = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];  // opaque texels only
        }
    cairo_surface_mark_dirty(s);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* d, unsigned int n) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    auto png = std::make_shared<gs::Texture2D>("png", bytes, t.width(), t.height());
    png->filterMode = t.filterMode;
    return png;
}

TEST_F(FrameDrawerTest, SpritesDrawTheirPartOfTheTextureByType) {
    // 4 x 4: red bottom left, green bottom right, white top left, yellow top right.
    auto quads = MakeTexture(4, 4, {R, R, G, G, R, R, G, G, W, W, Y, Y, W, W, Y, Y});
    // 3 x 3: a white border of one texel around red; at 10 pixels a unit
    // the border is 10 units wide.
    auto framed = MakeTexture(3, 3, {W, W, W, W, R, W, W, W, W});
    auto stripes = MakeTexture(2, 1, {R, G});
    auto holed = MakeTexture(2, 1, {Clear, G});
    struct Point {
        int x, y;  // picture pixels in the 100 x 100 image at the left
        std::uint32_t rgb;
    };
    struct Case {
        const char* what;
        std::shared_ptr<gs::Sprite> sprite;
        gs::Image::Type type;
        glm::vec4 color;
        bool fillCenter;
        std::vector<Point> points;
    } cases[] = {
        {"whole texture", std::make_shared<gs::Sprite>("s", quads, glm::vec4(0, 0, 4, 4)), gs::Image::Type::Simple,
         {1, 1, 1, 1}, true, {{25, 75, 0xFF0000}, {75, 75, 0x00FF00}, {25, 25, 0xFFFFFF}, {75, 25, 0xFFFF00}}},
        {"from PNG bytes", std::make_shared<gs::Sprite>("s", AsPng(*quads), glm::vec4(0, 0, 4, 4)), gs::Image::Type::Simple,
         {1, 1, 1, 1}, true, {{25, 75, 0xFF0000}, {75, 75, 0x00FF00}, {25, 25, 0xFFFFFF}, {75, 25, 0xFFFF00}}},
        {"bytes that are no picture: plain", std::make_shared<gs::Sprite>(
             "s", std::make_shared<gs::Texture2D>("bad", "not a png", 4, 4), glm::vec4(0, 0, 4, 4)),
         gs::Image::Type::Simple, {1, 1, 0, 1}, true, {{25, 75, 0xFFFF00}, {75, 25, 0xFFFF00}}},
        {"tinted by its material", std::make_shared<gs::Sprite>("s", quads, glm::vec4(0, 0, 4, 4)), gs::Image::Type::Simple,
         {1, 1, 1, 1}, true, {{25, 25, 0x80FFFF}}},
        {"right half, tinted", std::make_shared<gs::Sprite>("s", quads, glm::vec4(2, 0, 2, 4)), gs::Image::Type::Simple,
         {0.5f, 1, 1, 1}, true, {{25, 75, 0x00FF00}, {75, 75, 0x00FF00}, {25, 25, 0x80FF00}}},
        {"see-through texels", std::make_shared<gs::Sprite>("s", holed, glm::vec4(0, 0, 2, 1)), gs::Image::Type::Simple,
         {1, 1, 1, 1}, true, {{25, 50, 0x0000FF}, {75, 50, 0x00FF00}}},
        {"sliced", std::make_shared<gs::Sprite>("s", framed, glm::vec4(0, 0, 3, 3), glm::vec4(1), 10.0f),
         gs::Image::Type::Sliced, {1, 1, 1, 1}, true,
         {{5, 50, 0xFFFFFF}, {50, 5, 0xFFFFFF}, {95, 95, 0xFFFFFF}, {12, 50, 0xFF0000}, {50, 50, 0xFF0000}, {88, 50, 0xFF0000}}},
        {"sliced, no centre", std::make_shared<gs::Sprite>("s", framed, glm::vec4(0, 0, 3, 3), glm::vec4(1), 10.0f),
         gs::Image::Type::Sliced, {1, 1, 1, 1}, false, {{5, 50, 0xFFFFFF}, {50, 50, 0x0000FF}}},
        // A tile is 2 x 1 texels, 20 x 10 units.
        {"tiled", std::make_shared<gs::Sprite>("s", stripes, glm::vec4(0, 0, 2, 1), glm::vec4(0), 10.0f),
         gs::Image::Type::Tiled, {1, 1, 1, 1}, true, {{5, 50, 0xFF0000}, {15, 50, 0x00FF00}, {25, 3, 0xFF0000}, {95, 97, 0x00FF00}}},
    };
    auto* image = Add<gs::Image>({0, 0}, {100, 100}, {1, 1, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetSprite(c.sprite);
        image->SetType(c.type);
        image->SetFillCenter(c.fillCenter);
        image->color = c.color;
        auto tinted = std::make_shared<gs::Material>("UI/Default");
        tinted->SetColor("_Color", {0.5f, 1, 1, 1});
        image->SetMaterial(std::string(c.what) == "tinted by its material" ? tinted : nullptr);
        const auto& drawn = Drawn();
        for (const auto& p : c.points) EXPECT_EQ(Pixel(drawn, p.x, p.y), p.rgb) << p.x << "," << p.y;
        EXPECT_EQ(Pixel(drawn, 150, 50), 0x0000FFu);
    }
}

TEST_F(FrameDrawerTest, FillsGrowFromTheirOriginInTheirDirection) {
    using M = gs::Image::FillMethod;
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        int filledX, filledY, emptyX, emptyY;  // picture pixels in the 100 x 100 box at the left
    } cases[] = {
        {M::Horizontal, 0, true, 0.3f, 20, 50, 40, 50},
        {M::Horizontal, 1, true, 0.3f, 80, 50, 60, 50},
        {M::Vertical, 0, true, 0.3f, 50, 90, 50, 60},
        {M::Vertical, 1, true, 0.3f, 50, 10, 50, 40},
        {M::Radial90, 0, true, 0.5f, 20, 20, 80, 80},
        {M::Radial90, 0, false, 0.5f, 80, 80, 20, 20},
        {M::Radial180, 0, true, 0.5f, 20, 50, 80, 50},
        {M::Radial360, 2, true, 0.25f, 70, 20, 30, 20},
        {M::Radial360, 2, false, 0.25f, 30, 20, 70, 20},
    };
    auto* bar = Add<gs::Image>({0, 0}, {100, 100}, {1, 1, 1, 1});
    bar->SetType(gs::Image::Type::Filled);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " clockwise "
                                        << c.clockwise);
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillClockwise(c.clockwise);
        bar->SetFillAmount(c.amount);
        const auto& drawn = Drawn();
        EXPECT_EQ(Pixel(drawn, c.filledX, c.filledY), 0xFFFFFFu);
        EXPECT_EQ(Pixel(drawn, c.emptyX, c.emptyY), 0x0000FFu);
    }
}

// A graphic with a mesh of its own: the triangles given, over its rectangle
// (corners as fractions of it), and optionally a texture.
class MeshGraphic : public gs::Graphic {
public:
    struct Corner {
        glm::vec2 at;
        gs::Color32 color;
        glm::vec2 uv;
    };
    std::vector<Corner> corners;
    std::vector<int> triangles;
    std::shared_ptr<gs::Texture2D> texture;
    std::shared_ptr<gs::Texture2D> mainTexture() const override { return texture; }

protected:
    void OnPopulateMesh(gs::VertexHelper& vh) override {
        vh.Clear();
        glm::vec4 r = GetPixelAdjustedRect();
        for (const auto& c : corners) vh.AddVert({r.x + r.z * c.at.x, r.y + r.w * c.at.y, 0}, c.color, c.uv);
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) vh.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    }
};

TEST_F(FrameDrawerTest, CustomMeshesDrawTheirTrianglesWithVertexColours) {
    const gs::Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, white = gs::Color32::White();
    auto* mesh = Add<MeshGraphic>({0, 0}, {100, 100}, {1, 1, 1, 1});
    auto channels = [](std::uint32_t p) { return glm::ivec3(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF); };

    // One triangle: the lower-left half.
    mesh->corners = {{{0, 0}, white, {}}, {{0, 1}, white, {}}, {{1, 0}, white, {}}};
    mesh->triangles = {0, 1, 2};
    mesh->SetVerticesDirty();
    EXPECT_EQ(Pixel(Drawn(), 20, 80), 0xFFFFFFu);
    EXPECT_EQ(Pixel(Drawn(), 80, 20), 0x0000FFu);

    // Red on the left, green on the right: blended between; triangles that
    // name missing vertices are left out.
    mesh->corners = {{{0, 0}, red, {0, 0}}, {{0, 1}, red, {0, 1}}, {{1, 1}, green, {1, 1}}, {{1, 0}, green, {1, 0}}};
    mesh->triangles = {0, 1, 2, 2, 3, 0, 0, 1, 7};
    mesh->SetVerticesDirty();
    glm::ivec3 mid = channels(Pixel(Drawn(), 50, 50));
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_NEAR(mid.g, 128, 3);
    EXPECT_EQ(mid.b, 0);
    EXPECT_EQ(channels(Pixel(Drawn(), 50, 20)), channels(Pixel(Drawn(), 50, 80)));  // no seam on the diagonal
    glm::ivec3 left = channels(Pixel(Drawn(), 2, 50));
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.g, 15);

    // At half alpha every pixel of the box is blended once: no pixel on the
    // shared diagonal twice, none left out.
    for (auto& c : mesh->corners) c.color.a = 128;
    mesh->SetVerticesDirty();
    const auto& translucent = Drawn();
    int off = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) off += std::abs(static_cast<int>(Pixel(translucent, x, y) & 0xFF) - 127) > 1;
    EXPECT_EQ(off, 0);
    for (auto& c : mesh->corners) c.color.a = 255;

    // The texture times the vertex colours: a white texel under red stays
    // red, a yellow one under green turns green.
    mesh->texture = MakeTexture(2, 1, {W, Y});
    mesh->SetVerticesDirty();
    left = channels(Pixel(Drawn(), 10, 50));
    glm::ivec3 right = channels(Pixel(Drawn(), 90, 50));
    EXPECT_GT(left.r, 220);
    EXPECT_EQ(left.b, 0);
    EXPECT_LT(right.r, 30);
    EXPECT_GT(right.g, 220);
    EXPECT_EQ(right.b, 0);
}

TEST_F(FrameDrawerTest, ShadowsAndOutlinesDrawBeneathTheirGraphics) {
    auto* image = Add<gs::Image>({20, 20}, {50, 50}, {0, 1, 0, 1});
    auto* shadow = image->gameObject()->AddComponent<gs::Shadow>();
    shadow->SetEffectColor({1, 0, 0, 1});
    shadow->SetEffectDistance({10, -10});
    const auto& drawn = Drawn();
    EXPECT_EQ(Pixel(drawn, 40, 99 - 40), 0x00FF00u);  // the graphic over its copy
    EXPECT_EQ(Pixel(drawn, 75, 99 - 15), 0xFF0000u);  // the copy, down and right
    EXPECT_EQ(Pixel(drawn, 25, 99 - 15), 0x0000FFu);

    // A text's outline: four copies in the effect colour around the glyphs,
    // which stay in the text's colour.
    auto* text = Add<gs::Text>({100, 0}, {100, 100}, {1, 1, 1, 1});
    text->text = "I";
    text->fontSize = 80;
    text->alignment = gs::TextAnchor::MiddleCenter;
    auto* outline = text->gameObject()->AddComponent<gs::Outline>();
    outline->SetEffectColor({1, 0, 0, 1});
    outline->SetEffectDistance({3, 3});
    const auto& outlined = Drawn();
    int red = 0, white = 0;
    for (int x = 100; x < 200; ++x) {
        red += Pixel(outlined, x, 50) == 0xFF0000u;
        white += Pixel(outlined, x, 50) == 0xFFFFFFu;
    }
    EXPECT_GE(red, 4);  // 3 units each side of the stem
    EXPECT_GE(white, 4);
    outline->SetEnabled(false);
    red = 0;
    for (int x = 100; x < 200; ++x) red += Pixel(Drawn(), x, 50) == 0xFF0000u;
    EXPECT_EQ(red, 0);
}

TEST_F(FrameDrawerTest, CanvasGroupsMultiplyTheAlphaDownTheTree) {
    // Four white boxes over the blue clear: under no group, a group at half,
    // that group and a nested one at half, and a nested one ignoring its
    // parents; texts take their group's alpha too.
    auto* outer = Add<gs::Image>({0, 0}, {200, 100}, {1, 1, 1, 0});
    outer->gameObject()->AddComponent<gs::CanvasGroup>()->SetAlpha(0.5f);
    Add<gs::Image>({0, 0}, {40, 100}, {1, 1, 1, 1});
    Add<gs::Image>({40, 0}, {40, 100}, {1, 1, 1, 1}, outer->gameObject());
    auto* inner = Add<gs::Image>({80, 0}, {40, 100}, {1, 1, 1, 1}, outer->gameObject());
    inner->gameObject()->AddComponent<gs::CanvasGroup>()->SetAlpha(0.5f);
    auto* alone = Add<gs::Image>({120, 0}, {40, 100}, {1, 1, 1, 1}, outer->gameObject());
    auto* own = alone->gameObject()->AddComponent<gs::CanvasGroup>();
    own->SetAlpha(0.5f);
    own->ignoreParentGroups = true;
    auto* hidden = Add<gs::Text>({160, 0}, {40, 100}, {1, 1, 1, 1}, outer->gameObject());
    hidden->text = "HHH";
    hidden->fontSize = 40;
    auto* none = outer->gameObject()->AddComponent<gs::CanvasGroup>();  // a second group on one object is not asked
    none->SetAlpha(0.0f);
    const auto& drawn = Drawn();
    auto red = [&](int x, int y = 50) { return static_cast<int>(Pixel(drawn, x, y) >> 16); };
    EXPECT_EQ(red(20), 255);
    EXPECT_NEAR(red(60), 128, 1);
    EXPECT_NEAR(red(100), 64, 1);
    EXPECT_NEAR(red(140), 128, 1);
    int brightest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 160; x < 200; ++x) brightest = std::max(brightest, red(x, y));
    EXPECT_NEAR(brightest, 128, 2);
    outer->gameObject()->GetComponent<gs::CanvasGroup>()->SetEnabled(false);
    EXPECT_EQ(Pixel(Drawn(), 60, 50), 0xFFFFFFu);
}

TEST_F(FrameDrawerTest, RectangleMasksClipWhatIsBelowThem) {
    // A mask over x 20..80 (less 10 units of padding on the left), and below
    // it a red box and a text both wider than it.
    auto* box = Add<gs::Image>({20, 0}, {60, 100}, {0, 0, 0, 0});
    box->gameObject()->AddComponent<gs::RectMask2D>()->padding = {10, 0, 0, 0};
    Add<gs::Image>({-20, 0}, {200, 50}, {1, 0, 0, 1}, box->gameObject());
    auto* text = Add<gs::Text>({-20, 50}, {200, 50}, {1, 1, 1, 1}, box->gameObject());
    text->text = "HHHHHHHHHHHHHHHH";
    text->fontSize = 40;
    const auto& drawn = Drawn();
    EXPECT_EQ(Pixel(drawn, 25, 80), 0x0000FFu);  // in the padding
    EXPECT_EQ(Pixel(drawn, 35, 80), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 79, 80), 0xFF0000u);
    EXPECT_EQ(Pixel(drawn, 85, 80), 0x0000FFu);
    int outside = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) outside += (x < 30 || x >= 80) && Pixel(drawn, x, y) != 0x0000FFu;
    EXPECT_EQ(outside, 0);
    static_cast<gs::Graphic*>(text)->maskable = false;  // a graphic that is not maskable is not clipped
    const auto& unmasked = Drawn();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x) outside += (x < 30 || x >= 80) && Pixel(unmasked, x, y) != 0x0000FFu;
    EXPECT_GT(outside, 0);
}

TEST_F(FrameDrawerTest, StencilMasksShowWhatIsBelowOnlyWhereTheirGraphicDraws) {
    // The outer mask is a sprite whose left half is see-through, over
    // x 0..100; the inner one a plain box over x 50..150, clipped by the
    // outer; below the inner one a red box over the whole screen.
    auto outerSprite = std::make_shared<gs::Sprite>("s", MakeTexture(2, 1, {Clear, W}), glm::vec4(0, 0, 2, 1));
    auto* outer = Add<gs::Image>({0, 0}, {100, 100}, {1, 1, 1, 1});
    outer->SetSprite(outerSprite);
    auto* outerMask = outer->gameObject()->AddComponent<gs::Mask>();
    auto* inner = Add<gs::Image>({50, 0}, {100, 100}, {0, 1, 0, 1}, outer->gameObject());
    auto* innerMask = inner->gameObject()->AddComponent<gs::Mask>();
    innerMask->showMaskGraphic = false;
    Add<gs::Image>({-50, 0}, {200, 50}, {1, 0, 0, 1}, inner->gameObject());  // the lower half of the screen

    struct Point {
        int x, y;
        std::uint32_t rgb;
    };
    auto check = [&](std::initializer_list<Point> points) {
        const auto& drawn = Drawn();
        for (const auto& p : points) EXPECT_EQ(Pixel(drawn, p.x, p.y), p.rgb) << p.x << "," << p.y;
    };
    check({{25, 75, 0x0000FF},    // the outer mask's see-through half hides everything
           {75, 25, 0xFFFFFF},    // the outer mask's graphic shows; the inner one's does not
           {75, 75, 0xFF0000},    // inside both masks
           {125, 75, 0x0000FF}}); // inside the inner mask only
    outerMask->showMaskGraphic = false;
    innerMask->showMaskGraphic = true;
    check({{75, 25, 0x00FF00}, {75, 75, 0xFF0000}, {125, 25, 0x0000FF}});
    outerMask->SetEnabled(false);  // the inner mask alone
    check({{25, 75, 0x0000FF}, {125, 75, 0xFF0000}, {175, 75, 0x0000FF}, {125, 25, 0x00FF00}});

    // Below the inner mask, after the red box: a graphic that is not
    // maskable over it, then a masked one over both, in that order.
    auto* loose = Add<gs::Image>({-50, 0}, {200, 100}, {1, 1, 0, 1}, inner->gameObject());
    loose->maskable = false;
    Add<gs::Image>({25, 0}, {50, 100}, {1, 0, 1, 1}, inner->gameObject());  // x 75..125 on the screen
    check({{175, 75, 0xFFFF00}, {125, 75, 0xFFFF00}, {90, 75, 0xFF00FF}, {50, 75, 0xFFFF00}});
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

TEST_F(FrameDrawerTest, RichTextTagsColourTheirWords) {
    auto* text = Add<gs::Text>({0, 0}, {200, 100}, {0, 1, 0, 1});
    text->text = "<color=#ff0000>HHHH</color> HHHH";
    text->fontSize = 40;
    text->horizontalOverflow = gs::Text::HorizontalWrapMode::Overflow;
    auto count = [&](std::uint32_t rgb, int x0, int x1) {
        const auto& drawn = Drawn();
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(drawn, x, y) == rgb;
        return n;
    };
    int half = static_cast<int>(gs::TextLayout("HHHH ", text->Style(), 0).Size().x);
    EXPECT_GT(count(0xFF0000, 0, half), 100);
    EXPECT_EQ(count(0x00FF00, 0, half), 0);
    EXPECT_GT(count(0x00FF00, half, 200), 100);
    EXPECT_EQ(count(0xFF0000, half, 200), 0);
    text->supportRichText = false;  // the tags show, in the text's colour
    EXPECT_EQ(count(0xFF0000, 0, 200), 0);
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
