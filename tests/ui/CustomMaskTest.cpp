// The tutorial mask: the hole closing in at its speed, a target past the
// screen's edge, the eight vertices and triangles, the plain quad while
// there is no hole, placing the hole at once, a hole over a UI element, and
// which touches it takes.
#include "ui/CustomMask.h"

#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/ObjectResolver.h"
#include "engine/ui/UIRaycaster.h"
#include "ui/TutorialUIHeightLight.h"
#include "ui/UIRootFixture.h"

namespace gs::test {
namespace {

using Edges = CustomMask::Edges;

// Within a thousandth of a unit: a target's place comes through the UI
// camera's projection.
MATCHER_P(NearEdges, e, "") {
    return std::abs(arg.xMin - e.xMin) < 1e-3f && std::abs(arg.yMin - e.yMin) < 1e-3f &&
           std::abs(arg.xMax - e.xMax) < 1e-3f && std::abs(arg.yMax - e.yMax) < 1e-3f;
}

class CustomMaskTest : public UIRootTest {
protected:
    void SetUp() override {
        Make(1280, 720);
        mask = Stretched("Mask")->gameObject()->AddComponent<CustomMask>();
        mask->color = {0, 0, 0, 0.5f};
    }
    // A hole of `size` UI units around the root's point `at`.
    void Hole(glm::vec2 at, glm::vec2 size) { mask->SetHeightLightField(Screen(at.x, at.y).x, Screen(at.x, at.y).y, size.x, size.y); }
    CustomMask* mask = nullptr;
};

TEST_F(CustomMaskTest, TheHoleClosesInFromTheScreenEdges) {
    EXPECT_EQ(mask->m_MaskWidth, 1280.0f);
    EXPECT_EQ(mask->m_MaskHeight, 720.0f);
    Hole({0, 0}, {200, 100});
    EXPECT_EQ(mask->m_HeightLightRect, (Edges{-100, -50, 100, 50}));
    EXPECT_EQ(mask->m_AnimRect, (Edges{-640, -360, 640, 360}));
    Ticks(1);  // 1/60 s at speed 15: a quarter of the way
    EXPECT_FLOAT_EQ(mask->m_AnimRect.xMin, -640 + 540 * 0.25f);  // -505
    EXPECT_FLOAT_EQ(mask->m_AnimRect.xMax, 505);
    EXPECT_FLOAT_EQ(mask->m_AnimRect.yMin, -360 + 310 * 0.25f);
    Ticks(3);
    EXPECT_EQ(mask->m_AnimRect, mask->m_HeightLightRect);  // all four edges arrive together
    int built = mask->RebuildCount();
    mask->GetMesh();
    Ticks(2);  // at rest: nothing is asked to rebuild
    EXPECT_FALSE(mask->IsVerticesDirty());
    EXPECT_EQ(mask->GetMesh().vertexCount(), 8);
    EXPECT_EQ(mask->RebuildCount(), built + 1);

    // A target reaching past the screen's right edge: that edge is on it at once.
    Hole({600, 0}, {200, 100});
    Ticks(1);
    EXPECT_FLOAT_EQ(mask->m_AnimRect.xMax, 700);
    EXPECT_LT(mask->m_AnimRect.xMin, 500);
}

TEST_F(CustomMaskTest, EightVerticesAroundTheHoleOrThePlainQuad) {
    EXPECT_EQ(mask->GetMesh().vertexCount(), 4);  // no hole yet: the plain quad over the mask
    mask->m_IsPlayAnim = false;
    Hole({10, 20}, {100, 40});
    EXPECT_EQ(mask->m_AnimRect, mask->m_HeightLightRect);  // placed at once
    const Mesh& m = mask->GetMesh();
    EXPECT_EQ(m.vertices, (std::vector<glm::vec3>{{-640, 360, 0}, {640, 360, 0}, {640, -360, 0}, {-640, -360, 0},
                                                   {-40, 40, 0}, {60, 40, 0}, {60, 0, 0}, {-40, 0, 0}}));
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 5, 4, 0, 1, 5, 1, 6, 5, 1, 2, 6, 2, 7, 6, 2, 3, 7, 3, 4, 7, 3, 0, 4}));
    for (const auto& c : m.colors32) EXPECT_EQ(c, (Color32{0, 0, 0, 128}));
    for (const auto& uv : m.uv) EXPECT_EQ(uv, glm::vec2(0.0f));
    Edges before = mask->m_AnimRect;
    Ticks(2);
    EXPECT_EQ(mask->m_AnimRect, before);  // nothing left to move
}

TEST_F(CustomMaskTest, AHoleOverAUiElement) {
    RectTransform* button = Rect("Button", {-200, 100}, {120, 60});
    mask->SetHeightLightTarget(button);
    EXPECT_THAT(mask->m_HeightLightRect, NearEdges(Edges{-260, 70, -140, 130}));
    mask->SetHeightLightTarget(nullptr);  // ignored
    EXPECT_THAT(mask->m_HeightLightRect, NearEdges(Edges{-260, 70, -140, 130}));
    // A target in a scaled, moved panel is where it is drawn.
    RectTransform* panel = Rect("Panel", {100, 0}, {400, 400});
    panel->localScale = {2, 2, 1};
    mask->SetHeightLightTarget(Rect("Inner", {10, 10}, {20, 20}, panel));
    EXPECT_THAT(mask->m_HeightLightRect, NearEdges(Edges{110, 10, 130, 30}));  // the size is the target's own
}

TEST_F(CustomMaskTest, WhichTouchesTheMaskTakes) {
    const glm::vec2 inside = Screen(0, 0), edge = Screen(100, 0), outside = Screen(300, 0);
    EXPECT_FALSE(mask->IsRaycastLocationValid(outside, nullptr));  // raycasts are off at first
    mask->IsEnableRayCast(true);
    EXPECT_TRUE(mask->IsRaycastLocationValid(inside, nullptr));  // no hole: every touch
    Hole({0, 0}, {200, 100});
    EXPECT_FALSE(mask->IsRaycastLocationValid(inside, nullptr));
    EXPECT_FALSE(mask->IsRaycastLocationValid(edge, nullptr));  // the edge lets it through
    EXPECT_TRUE(mask->IsRaycastLocationValid(outside, nullptr));
    // The target decides from the start, before the hole has closed in.
    EXPECT_FALSE(mask->IsRaycastLocationValid(Screen(90, 40), nullptr));
    // Through the raycaster: the mask is hit around the hole only.
    EXPECT_EQ(UIRaycaster::RaycastAll(outside), std::vector<GameObject*>{mask->gameObject()});
    EXPECT_TRUE(UIRaycaster::RaycastAll(inside).empty());
    Hole({0, 0}, {0, 100});  // a hole of no size: every touch again
    EXPECT_TRUE(mask->IsRaycastLocationValid(inside, nullptr));
}

TEST(TutorialUIHeightLight, KnowsItsId) {
    TutorialUIHeightLight marker;
    EXPECT_EQ(marker.GetId(), "-1");
    marker.ApplyFields(nlohmann::json{{"m_Id", "guide_7"}}, ObjectResolver({}, true));
    EXPECT_EQ(marker.GetId(), "guide_7");
}

}  // namespace
}  // namespace gs::test
