// Where a screen-space canvas puts what is laid out in it: world positions
// of UI objects (which follow the layout) project through the canvas's
// camera to where the raycaster finds them on the screen, whether the
// camera lies below the canvas or apart from it, or there is none; a
// camera-mode canvas fills its camera's viewport.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/EngineTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRaycaster.h"

namespace gs::test {
namespace {

MATCHER_P(Near, v, "") {
    return glm::length(arg - decltype(arg)(v)) < 1e-2f;
}

class CanvasPlacementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetDeviceSize(1080, 1920);
    }
    // A canvas and, inside it, a 100 x 50 box 300 right and 200 up of the
    // centre, in a 2 x scaled panel.
    void Build(Canvas::RenderMode mode, bool cameraBelow, bool perspective = false) {
        GameObject* root = W().CreateGameObject("UI", nullptr, true);
        GameObject* camObject = W().CreateGameObject("Camera", cameraBelow ? root->transform() : nullptr);
        camObject->transform()->localPosition = {0, 0, -10};
        cam = camObject->AddComponent<Camera>();
        cam->orthographic = !perspective;
        canvas = root->AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->SetWorldCamera(cam);
        canvas->UpdateRectTransform();
        GameObject* panel = W().CreateGameObject("Panel", root->transform(), true);
        panel->transform()->localScale = {2, 2, 1};
        box = W().CreateGameObject("Box", panel->transform(), true);
        auto* rt = static_cast<RectTransform*>(box->transform());
        rt->anchoredPosition = {150, 100};
        rt->sizeDelta = {100, 50};
    }
    glm::vec2 Projected() const {
        const Camera* eye = canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera ? cam : nullptr;
        return RectTransformUtility::WorldToScreenPoint(eye, box->transform()->position());
    }
    Camera* cam = nullptr;
    Canvas* canvas = nullptr;
    GameObject* box = nullptr;
};

TEST_F(CanvasPlacementTest, WorldPositionsProjectToWhereTheUiIs) {
    const glm::vec2 expected(540 + 300, 960 + 200);
    const struct {
        const char* what;
        Canvas::RenderMode mode;
        bool cameraBelow;
        bool perspective;
    } cases[] = {
        {"overlay", Canvas::RenderMode::ScreenSpaceOverlay, false, false},
        {"camera below the canvas", Canvas::RenderMode::ScreenSpaceCamera, true, false},
        {"camera apart", Canvas::RenderMode::ScreenSpaceCamera, false, false},
        {"perspective camera apart", Canvas::RenderMode::ScreenSpaceCamera, false, true},
    };
    for (const auto& c : cases) {
        Fresh();
        Build(c.mode, c.cameraBelow, c.perspective);
        EXPECT_THAT(Projected(), Near(expected)) << c.what;
        auto frame = UIRaycaster::ScreenFrame(*box);
        ASSERT_TRUE(frame) << c.what;
        EXPECT_THAT(frame->origin, Near(expected)) << c.what;
        auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *static_cast<RectTransform*>(box->transform()), expected + glm::vec2(20, 10));
        EXPECT_THAT(*local, Near(glm::vec2(10, 5))) << c.what;
    }
}

TEST_F(CanvasPlacementTest, SettingAWorldPositionMovesTheLayout) {
    Build(Canvas::RenderMode::ScreenSpaceCamera, true);
    auto* rt = static_cast<RectTransform*>(box->transform());
    glm::vec3 before = rt->position();
    rt->anchoredPosition += glm::vec2(10, 0);
    EXPECT_GT(rt->position().x, before.x);  // world positions follow the layout
    rt->SetPosition(before);
    EXPECT_THAT(rt->anchoredPosition, Near(glm::vec2(150, 100)));
    EXPECT_EQ(rt->localPosition.x, 0.0f);
}

TEST_F(CanvasPlacementTest, ACameraModeCanvasFillsTheCamerasViewport) {
    Build(Canvas::RenderMode::ScreenSpaceCamera, true);
    cam->rect = {0, 0.25f, 1, 0.5f};
    canvas->UpdateRectTransform();
    auto* root = static_cast<RectTransform*>(canvas->transform());
    EXPECT_EQ(root->rect(), glm::vec4(-540, -480, 1080, 960));
    EXPECT_THAT(Projected(), Near(glm::vec2(540 + 300, 960 + 200)));
    EXPECT_THAT(UIRaycaster::ScreenFrame(*box)->origin, Near(glm::vec2(540 + 300, 960 + 200)));
    W().DestroyImmediate(cam->gameObject());  // a canvas whose camera is gone fills the screen
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    EXPECT_EQ(canvas->ScreenArea(), glm::vec4(0, 0, 1080, 1920));
}

}  // namespace
}  // namespace gs::test
