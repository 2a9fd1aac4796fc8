/*
 * Checks how a camera's image effect changes the finished picture. Each test puts materials on a
 * component attached to the fixture's camera, and Draw() ticks the world so that the effect
 * records its passes, then renders and returns the picture. Colours are compared with values
 * worked out by hand from the camera's background.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CaptureFixture.h"
#include "engine/core/RectTransform.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenPasses.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using gs::test::B;
using gs::test::G;
using gs::test::R;

// Draws the camera's picture through each of its materials in turn.
class Passes : public gs::Component, public gs::ImageEffect {
public:
    // An empty list records no pass and leaves the picture as drawn. Order matters, since each
    // pass works on the result of the one before.
    void OnRenderImage(gs::ScreenPasses& passes) override {
        for (const auto& m : materials) passes.Blit(m);
    }
    std::vector<std::shared_ptr<gs::Material>> materials;
};

// Sets just the properties given, so Pass({}) yields a material with none of them.
std::shared_ptr<gs::Material> Pass(std::initializer_list<std::pair<const char*, float>> values) {
    auto m = std::make_shared<gs::Material>("Hidden/Grade");
    for (auto [name, v] : values) m->SetFloat(name, v);
    return m;
}

class CameraPassesTest : public gs::test::CaptureFixture {
protected:
    // The base SetUp has to come first: it resets the world and creates mCamera, which the effect
    // is attached to.
    void SetUp() override {
        CaptureFixture::SetUp();
        mCamera->backgroundColor = {0.8f, 0.4f, 0.2f, 1};
        mPasses = mCamera->gameObject()->AddComponent<Passes>();
    }
    Passes* mPasses = nullptr;
};

TEST_F(CameraPassesTest, EachPassGradesThePicture) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<gs::Material>> passes;
        int r, g, b;
    };
    // The background is 204, 102, 51 in bytes. Contrast scales the distance from 0.5: at 2, 0.8
    // becomes 1.1 and clamps to 255, 0.4 becomes 0.3 (77), and 0.2 becomes -0.1 and clamps to 0.
    // Two half fades leave a quarter: 204 to 51. A NaN brightness must come out black.
    const Case cases[] = {
        {"no pass", {}, 204, 102, 51},
        {"a material without the properties", {Pass({})}, 204, 102, 51},
        {"faded half", {Pass({{"_FadeFactor", 0.5f}})}, 102, 51, 26},
        {"faded out", {Pass({{"_FadeFactor", 0}})}, 0, 0, 0},
        {"half bright", {Pass({{"_Brightness", 0.5f}})}, 102, 51, 26},
        {"grey", {Pass({{"_Saturation", 0}})}, 120, 120, 120},
        {"no contrast", {Pass({{"_Contrast", 0}})}, 128, 128, 128},
        {"double contrast, clamped", {Pass({{"_Contrast", 2}})}, 255, 77, 0},
        {"two passes, one after the other", {Pass({{"_FadeFactor", 0.5f}}), Pass({{"_FadeFactor", 0.5f}})}, 51, 26, 13},
        {"not a number", {Pass({{"_Brightness", std::numeric_limits<float>::quiet_NaN()}})}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Replaces the whole list, so no case inherits passes from the one before.
        mPasses->materials = c.passes;
        std::uint32_t p = Pixel(Draw(), 10, 10);
        // The tolerance of 1 allows for rounding, as in 51 * 0.5 = 25.5.
        EXPECT_NEAR(R(p), c.r, 1) << c.what;
        EXPECT_NEAR(G(p), c.g, 1) << c.what;
        EXPECT_NEAR(B(p), c.b, 1) << c.what;
    }
}

TEST_F(CameraPassesTest, APassChangesItsCamerasViewportAndCanvasesButNotTheOverlay) {
    // The faded camera covers the right half, over a camera that is not faded.
    mPasses->materials = {Pass({{"_FadeFactor", 0.5f}})};
    // The right half is x 100..199 in the picture; the higher depth draws this camera after the
    // other.
    mCamera->rect = {0.5f, 0, 0.5f, 1};
    mCamera->depth = 1;
    auto* under = gs::World::Main().CreateGameObject("Under")->AddComponent<gs::Camera>();
    under->backgroundColor = {0, 1, 0, 1};
    // A canvas of the faded camera and an overlay one, each with a white
    // strip across the screen's top and bottom rows respectively.
    auto strip = [](gs::Canvas* canvas, float y) {
        auto* go = gs::World::Main().CreateGameObject("Strip", canvas->gameObject()->transform(), true);
        auto* rt = static_cast<gs::RectTransform*>(go->transform());
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        // Canvas y runs up and picture y down, so y 90 lands on rows 0..9 and y 0 on rows 90..99.
        rt->anchoredPosition = {0, y};
        rt->sizeDelta = {200, 10};
        go->AddComponent<gs::Image>()->color = {1, 1, 1, 1};
    };
    auto* ofCamera = gs::World::Main().CreateGameObject("OfCamera", nullptr, true)->AddComponent<gs::Canvas>();
    ofCamera->SetWorldCamera(mCamera);
    strip(ofCamera, 90);
    auto* overlay = gs::World::Main().CreateGameObject("Overlay", nullptr, true)->AddComponent<gs::Canvas>();
    overlay->renderMode = gs::Canvas::RenderMode::ScreenSpaceOverlay;
    strip(overlay, 0);

    const auto& d = Draw();
    EXPECT_EQ(Pixel(d, 50, 50), 0x00FF00u);  // the camera below, untouched
    std::uint32_t faded = Pixel(d, 150, 50);
    EXPECT_NEAR(R(faded), 102, 1);
    EXPECT_NEAR(B(faded), 26, 1);
    EXPECT_NEAR(R(Pixel(d, 150, 5)), 128, 1);   // the camera's canvas, faded with it
    EXPECT_EQ(Pixel(d, 150, 95), 0xFFFFFFu);    // the overlay, drawn after every pass

    // A disabled effect records nothing.
    mPasses->SetEnabled(false);
    // Draw() replaces the drawer that d refers to, so d must not be read from here on.
    EXPECT_EQ(R(Pixel(Draw(), 150, 50)), 204);
}

}  // namespace
