// UI rectangles: the rectangle from anchors, pivot and sizes in the parent's
// rectangle; resizing with the anchors kept; edge offsets; corners in local
// and world space.
#include "engine/core/RectTransform.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/EngineTestUtil.h"

namespace gs::test {
namespace {

class RectTransformTest : public EngineTest {
protected:
    RectTransform* Rect(const char* name, RectTransform* parent = nullptr) {
        return static_cast<RectTransform*>(W().CreateGameObject(name, parent, true)->transform());
    }
    static bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }
};

TEST_F(RectTransformTest, RectanglesInAParentOf200By100) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        glm::vec4 rect;          // local: x, y, width, height
        glm::vec2 pivotInParent;  // in the parent's local space (its pivot at the origin)
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {-20, -10, 40, 20}, {0, 0}},
        {"top left, pivot at its corner", {0, 1}, {0, 1}, {0, 1}, {40, 20}, {5, -5}, {0, -20, 40, 20}, {-95, 45}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0}},
        {"stretched across, pivot at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {-100, -30, 200, 30}, {0, 50}},
        {"stretched down the right", {1, 0}, {1, 1}, {1, 0.5f}, {50, 0}, {-10, 0}, {-50, -50, 50, 100}, {90, 0}},
    };
    RectTransform* parent = Rect("parent");
    parent->sizeDelta = {200, 100};
    parent->pivot = {0.5f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* r = Rect("r", parent);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->sizeDelta = c.sizeDelta;
        r->anchoredPosition = c.anchoredPosition;
        EXPECT_EQ(r->rect(), c.rect);
        EXPECT_EQ(r->PivotInParent(), c.pivotInParent);
        W().DestroyImmediate(r->gameObject());
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndEdgeOffsets) {
    RectTransform* parent = Rect("parent");
    parent->sizeDelta = {200, 100};
    RectTransform* fixed = Rect("fixed", parent);
    RectTransform* stretched = Rect("stretched", parent);
    stretched->anchorMin = {0, 0};
    stretched->anchorMax = {1, 1};
    stretched->sizeDelta = {0, 0};

    fixed->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 70);
    EXPECT_EQ(fixed->rect().w, 70);
    EXPECT_EQ(fixed->sizeDelta, glm::vec2(100, 70));
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_EQ(stretched->rect().z, 150);
    EXPECT_EQ(stretched->sizeDelta, glm::vec2(-50, 0));
    EXPECT_EQ(stretched->anchorMin, glm::vec2(0, 0));  // the anchors stay

    // Edges 10 in from the left and bottom, 20 from the right and top.
    stretched->SetOffsetMin({10, 10});
    stretched->SetOffsetMax({-20, -20});
    EXPECT_EQ(stretched->offsetMin(), glm::vec2(10, 10));
    EXPECT_EQ(stretched->offsetMax(), glm::vec2(-20, -20));
    EXPECT_EQ(stretched->rect(), glm::vec4(-85, -35, 170, 70));
    EXPECT_EQ(stretched->PivotInParent(), glm::vec2(-5, -5));
}

TEST_F(RectTransformTest, CornersInLocalAndWorldSpace) {
    RectTransform* root = Rect("root");
    root->sizeDelta = {200, 100};
    root->localPosition = {1000, 500, 0};  // a rectangle with no parent rectangle sits where its transform is
    root->localScale = {2, 2, 1};
    RectTransform* r = Rect("r", root);
    r->anchorMin = r->anchorMax = {1, 1};
    r->pivot = {0, 0};
    r->sizeDelta = {40, 20};
    r->anchoredPosition = {-40, -20};
    r->localPosition = {123, 456, 3};  // x and y are the layout's; z is kept

    auto local = r->GetLocalCorners();
    EXPECT_EQ(local[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(local[1], glm::vec3(0, 20, 0));
    EXPECT_EQ(local[2], glm::vec3(40, 20, 0));
    EXPECT_EQ(local[3], glm::vec3(40, 0, 0));
    // Pivot at (60, 30) in the root, scaled by 2 from (1000, 500).
    auto world = r->GetWorldCorners();
    EXPECT_TRUE(Near(world[0], {1120, 560, 3}));
    EXPECT_TRUE(Near(world[2], {1200, 600, 3}));

    // Rotation and scale of the rectangle itself turn its corners about its pivot.
    r->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    r->localScale = {0.5f, 0.5f, 1};
    world = r->GetWorldCorners();
    EXPECT_TRUE(Near(world[0], {1120, 560, 3}));
    EXPECT_TRUE(Near(world[3], {1120, 600, 3}));  // (40, 0) halved, turned a quarter, doubled
}

}  // namespace
}  // namespace gs::test
