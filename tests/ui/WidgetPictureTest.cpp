// The tutorial mask and the progress bar in a captured frame: their meshes
// draw as their triangles (the mask's hole shows what is beneath, the bar's
// caps stay whole at its fill edge).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/capture/FrameDrawer.h"
#include "ui/CustomMask.h"
#include "ui/Progressbar.h"
#include "ui/UIRootFixture.h"

namespace gs::test {
namespace {

class WidgetPictureTest : public UIRootTest {
protected:
    void SetUp() override {
        Make(200, 100);
        uiCamera->backgroundColor = {0, 0, 1, 1};
    }
    // 0xRRGGBB at picture pixels (y down).
    std::uint32_t Pixel(int x, int y) const {
        auto* data = cairo_image_surface_get_data(drawer.surface());
        int stride = cairo_image_surface_get_stride(drawer.surface());
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    }
    FrameDrawer drawer{200, 100};
};

TEST_F(WidgetPictureTest, TheBarsCapsAndTheMasksHoleDrawAsTheirTriangles) {
    // A 40-texel sprite: 10 red, 20 green, 10 yellow; its 10-texel caps are
    // 10 units at one texel a unit.
    std::vector<std::uint8_t> rgba;
    for (int x = 0; x < 40; ++x) {
        std::uint8_t r = x < 10 || x >= 30 ? 255 : 0, g = x >= 10 ? 255 : 0;
        rgba.insert(rgba.end(), {r, g, 0, 255});
    }
    auto texture = std::make_shared<Texture2D>("bar", 40, 1, std::move(rgba));
    texture->filterMode = Texture2D::FilterMode::Point;
    auto* bar = Rect("Bar", {0, 0}, {100, 20})->gameObject()->AddComponent<Progressbar>();
    bar->SetSprite(std::make_shared<Sprite>("s", texture, glm::vec4(0, 0, 40, 1), glm::vec4(10, 0, 10, 0)));
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.5f);  // x 50..100 on the screen: caps 50..60 and 90..100

    auto* mask = Stretched("Mask")->gameObject()->AddComponent<CustomMask>();
    mask->color = {0, 0, 0, 1};
    mask->m_IsPlayAnim = false;
    mask->SetHeightLightField(100, 50, 100, 20);  // a hole over the bar
    Ticks(1);

    drawer.Draw(World::Main());
    EXPECT_EQ(Pixel(55, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(75, 50), 0x00FF00u);
    EXPECT_EQ(Pixel(95, 50), 0xFFFF00u);
    EXPECT_EQ(Pixel(120, 50), 0x0000FFu);  // past the fill edge, in the hole
    EXPECT_EQ(Pixel(20, 50), 0x000000u);   // the mask around the hole
    EXPECT_EQ(Pixel(100, 20), 0x000000u);
    EXPECT_EQ(Pixel(100, 80), 0x000000u);
}

}  // namespace
}  // namespace gs::test
