// Cameras: orthographic and perspective projections between world,
// viewport and screen, the viewport rectangle, rays from the screen, the
// main camera, and the inputs the projections cannot take.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/EngineTestUtil.h"
#include "engine/render/Camera.h"

namespace gs::test {
namespace {

// Both sides become vec3 before they are compared. Pixel values reach 2000 here, where
// neighbouring floats are about 1e-4 apart, so the tolerance has to be wider than that.
MATCHER_P(Near, v, "") {
    return glm::length(glm::vec3(arg) - glm::vec3(v)) < 1e-3f;
}

class CameraTest : public EngineTest {
protected:
    // A 1000 x 2000 screen gives a full viewport an aspect of 0.5. The pixel values in the tests
    // rest on this, except where a test sets its own resolution.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetDeviceSize(1000, 2000);
    }
    // The camera is left unturned and so looks along +z: from z = -10 it sees the origin at depth
    // 10.
    Camera* Make(glm::vec3 at, bool ortho) {
        GameObject* go = W().CreateGameObject("Cam");
        go->transform()->localPosition = at;
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
};

TEST_F(CameraTest, OrthographicProjections) {
    Camera* c = Make({1, 2, -10}, true);
    c->orthographicSize = 5;  // 10 high, 5 wide
    // A point straight ahead lands in the middle of the screen. The z of a screen point is the
    // distance in front of the camera, in world units and not in pixels.
    EXPECT_THAT(c->WorldToScreenPoint({1, 2, 0}), Near(glm::vec3(500, 1000, 10)));
    // The point is 2.5 right of the camera and 5 above it, exactly half the view each way, so it
    // lands in the top right corner. Its depth is 5 + 10.
    EXPECT_THAT(c->WorldToScreenPoint({3.5f, 7, 5}), Near(glm::vec3(1000, 2000, 15)));
    // The inverse at the bottom left corner: 1 - 2.5 and 2 - 5, with depth 10 leading from z = -10
    // back to 0.
    EXPECT_THAT(c->ScreenToWorldPoint({0, 0, 10}), Near(glm::vec3(-1.5f, -3, 0)));
    EXPECT_THAT(c->WorldToViewportPoint(c->ViewportToWorldPoint({0.2f, 0.7f, 3})), Near(glm::vec3(0.2f, 0.7f, 3)));
    // Its object's scale plays no part.
    c->transform()->localScale = glm::vec3(4.0f);
    // If the scale entered the view transform, the depth of 10 would come out as 2.5.
    EXPECT_THAT(c->WorldToScreenPoint({1, 2, 0}), Near(glm::vec3(500, 1000, 10)));

    // An orthographic ray starts on the near plane under its pixel and runs parallel to the view,
    // so only its origin depends on the pixel.
    Ray r = c->ScreenPointToRay({1000, 0, 0});
    EXPECT_THAT(r.origin, Near(glm::vec3(3.5f, -3, -10 + c->nearClipPlane)));
    EXPECT_THAT(r.direction, Near(glm::vec3(0, 0, 1)));
}

TEST_F(CameraTest, PerspectiveProjections) {
    Camera* c = Make({0, 0, -10}, false);
    c->fieldOfView = 90;  // half height = distance
    EXPECT_THAT(c->WorldToScreenPoint({0, 10, 0}), Near(glm::vec3(500, 2000, 10)));
    // At depth 20 the half height is 20 as well, so y = 10 is halfway from the centre to the top:
    // 1000 + 500.
    EXPECT_THAT(c->WorldToScreenPoint({0, 10, 10}), Near(glm::vec3(500, 1500, 20)));
    // Half the width is 20 * 0.5 = 10 at that depth, and z is -10 + 20.
    EXPECT_THAT(c->ScreenToWorldPoint({1000, 1000, 20}), Near(glm::vec3(10, 0, 10)));
    Ray r = c->ScreenPointToRay({500, 2000, 0});
    EXPECT_THAT(r.direction, Near(glm::normalize(glm::vec3(0, 1, 1))));
    // A turned camera: looking along +x.
    c->transform()->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_THAT(c->WorldToScreenPoint({5, 0, -10}), Near(glm::vec3(500, 1000, 5)));
}

TEST_F(CameraTest, ScreenViewportAndWorldAgree) {
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); };
    Screen::SetResolution(1000, 500, false);
    // The projection mode is left at its default, and the expectations below hold only if that
    // default is orthographic.
    auto* cam = W().CreateGameObject("cam")->AddComponent<Camera>();
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the screen
    cam->orthographicSize = 5.0f;
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_EQ(cam->pixelHeight(), 500);

    // The viewport's left edge is taken off first: (750 - 500) / 500 = 0.5. The depth passes
    // through unchanged.
    EXPECT_TRUE(near(cam->ScreenToViewportPoint({750, 250, 7}), {0.5f, 0.5f, 7}));
    EXPECT_TRUE(near(cam->ScreenToViewportPoint({500, 0, 0}), {0, 0, 0}));
    EXPECT_TRUE(near(cam->ViewportToScreenPoint({1, 1, 2}), {1000, 500, 2}));
    // The centre of the viewport is the camera's position; its top edge is
    // orthographicSize above.
    cam->transform()->localPosition = {3, 4, 0};
    EXPECT_TRUE(near(cam->ScreenToWorldPoint({750, 250, 0}), {3, 4, 0}));
    EXPECT_TRUE(near(cam->ScreenToWorldPoint({750, 500, 0}), {3, 9, 0}));
    EXPECT_TRUE(near(cam->WorldToScreenPoint({3, 9, 0}), {750, 500, 0}));
}

TEST_F(CameraTest, TheViewportIsPartOfTheScreen) {
    Camera* c = Make({0, 0, -10}, true);
    // On the 2000 high screen this starts at 500 and is 1000 high, which makes the viewport
    // square.
    c->rect = {0, 0.25f, 1, 0.5f};
    EXPECT_EQ(c->pixelRect(), glm::vec4(0, 500, 1000, 1000));
    EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
    EXPECT_THAT(c->ViewportToScreenPoint({0.5f, 0.5f, 0}), Near(glm::vec3(500, 1000, 0)));
    EXPECT_THAT(c->ScreenToViewportPoint({500, 500, 0}), Near(glm::vec3(0.5f, 0, 0)));
    // Across, -0.5 to 0.5 is cut to 0 to 0.5; upwards, 0.5 to 1.5 is cut to 0.5 to 1. The size
    // shrinks with the cut and the rectangle is not shifted.
    c->rect = {-0.5f, 0.5f, 1, 1};  // kept within the screen
    EXPECT_EQ(c->pixelRect(), glm::vec4(0, 1000, 500, 1000));
    // An empty viewport would give 0 / 0, so the aspect falls back to 1.
    c->rect = {0, 0, 0, 0};
    EXPECT_EQ(c->aspect(), 1.0f);
}

// Inputs the formulas cannot take give finite results.
TEST_F(CameraTest, DegenerateInputsStayFinite) {
    Camera* ortho = Make({0, 0, -10}, true);
    // A view of no height would divide by zero. The point falls back to the centre of the viewport
    // and still keeps its depth of 10.
    ortho->orthographicSize = 0;
    EXPECT_THAT(ortho->WorldToViewportPoint({3, 4, 0}), Near(glm::vec3(0.5f, 0.5f, 10)));
    Camera* persp = Make({0, 0, -10}, false);
    // This point has depth zero, where the perspective divide has no answer. The result must be
    // finite but huge, so that the point does not seem to be on the screen.
    glm::vec3 onPlane = persp->WorldToScreenPoint({1, 1, -10});
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
    EXPECT_GT(onPlane.x, 1e6f);  // far out of view
}

TEST_F(CameraTest, TheMainCameraIsTaggedSo) {
    Camera* plain = Make({}, true);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = Make({}, true);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    // Cameras are listed by rising depth. The tagged one was made second but comes first, since
    // only the other was raised to 2.
    plain->depth = 2;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{tagged, plain}));
}

}  // namespace
}  // namespace gs::test
