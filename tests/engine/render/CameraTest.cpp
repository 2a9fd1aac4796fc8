// Camera projections between screen pixels, the viewport and the world.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/EngineTestUtil.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace gs::test {
namespace {

class CameraTest : public EngineTest {};

TEST_F(CameraTest, ScreenViewportAndWorldAgree) {
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); };
    Screen::SetResolution(1000, 500, false);
    auto* cam = W().CreateGameObject("cam")->AddComponent<Camera>();
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the screen
    cam->orthographicSize = 5.0f;
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_EQ(cam->pixelHeight(), 500);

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

}  // namespace
}  // namespace gs::test
