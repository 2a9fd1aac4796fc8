// Canvas scaling: the factor for a screen against the reference resolution,
// the canvas rectangle that follows it, and screen points mapped into UI
// rectangles through it.
#include "engine/uikit/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectTransformUtility.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

using Match = CanvasScaler::ScreenMatchMode;

class CanvasScalerTest : public UIKitTest {};

// With matching, the factor is the width ratio to the power 1 - match times the height ratio to
// the power match. For 1080x2400 the ratios are 1.44 and about 1.799, so a match of 0.5 gives
// their geometric mean, about 1.61. Expand takes the smaller ratio and Shrink the larger.
TEST_F(CanvasScalerTest, FactorFollowsTheScreenAgainstTheReference) {
    struct Case {
        int width, height;
        Match mode;
        float match;
        float factor;
    };
    const Case cases[] = {
        {750, 1334, Match::MatchWidthOrHeight, 0, 1},
        {1500, 2668, Match::MatchWidthOrHeight, 1, 2},
        {1080, 1920, Match::MatchWidthOrHeight, 0, 1.44f},
        {1080, 1920, Match::MatchWidthOrHeight, 1, 1920.0f / 1334.0f},
        {1080, 2400, Match::MatchWidthOrHeight, 0.5f, std::sqrt(1.44f * 2400.0f / 1334.0f)},
        {1080, 2400, Match::Expand, 0, 1.44f},
        {1080, 2400, Match::Shrink, 0, 2400.0f / 1334.0f},
    };
    auto* scaler = mCanvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {750, 1334};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.match);
        Screen::SetDeviceSize(c.width, c.height);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        // Applies the new screen size and settings at once, without ticking a frame; the factor
        // and rectangle read below depend on it.
        LayoutRebuilder::ForceUpdateCanvases();
        EXPECT_NEAR(mCanvas->scaleFactor, c.factor, 1e-4);
        glm::vec4 r = CanvasRect()->rect();
        // The canvas is measured in units, so its size is the pixels divided by the factor: 1080 /
        // 1.44 = 750 wide.
        EXPECT_NEAR(r.z, static_cast<float>(c.width) / c.factor, 1e-2);
        EXPECT_NEAR(r.w, static_cast<float>(c.height) / c.factor, 1e-2);
    }
}

TEST_F(CanvasScalerTest, UiRectanglesMapToScreenPixelsThroughTheFactor) {
    auto* scaler = mCanvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {750, 1334};
    // Both ratios are 2 on this screen (1500 / 750 and 2668 / 1334), so the canvas is 750 x 1334
    // units.
    scaler->matchWidthOrHeight = 1;
    Screen::SetDeviceSize(1500, 2668);
    Ticks(1);  // the scaler follows the screen every frame
    EXPECT_FLOAT_EQ(mCanvas->scaleFactor, 2);
    // A bar across the top of the canvas, 100 units high.
    RectTransform* bar = Rect("Bar", nullptr, {0, 100}, {0.5f, 1.0f});
    // Anchors at both top corners make the width the parent's 750 plus a size delta of 0. The
    // pivot at the top centre puts x at -375 and y at -100.
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    EXPECT_EQ(bar->rect(), glm::vec4(-375, -100, 750, 100));
    // Screen y runs upwards, so this point is 50 pixels below the top edge, which is 25 units at
    // factor 2.
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, {750, 2668 - 50});
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, glm::vec2(0, -25));
    // The bar's 100 units cover 200 pixels, so 199 below the top is inside and 201 is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*bar, {10, 2668 - 199}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, {10, 2668 - 201}));
}

}  // namespace
}  // namespace gs::test
