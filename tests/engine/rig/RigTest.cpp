// The character-rig stand-in: the ray caster hits raycastable parts where
// a ray meets their rectangles, nearest first; the render controller finds
// the parts and faces its camera.
#include <gtest/gtest.h>

#include <limits>

#include "engine/EngineTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/rig/CubismDrawable.h"
#include "engine/rig/CubismRaycastable.h"
#include "engine/rig/CubismRaycaster.h"
#include "engine/rig/CubismRenderController.h"

namespace gs::test {
namespace {

class RigTest : public EngineTest {
protected:
    // Rectangles are x, y, width and height, so the face covers y from 0.5 to 1.5 inside a body
    // from -2 to 2. Rays come from negative z, which puts the hair nearest, then the face, then
    // the body.
    void SetUp() override {
        EngineTest::SetUp();
        model = W().CreateGameObject("Model");
        caster = model->AddComponent<CubismRaycaster>();
        body = Part("Body", {-1, -2, 2, 4}, 0.0f, true);
        face = Part("Face", {-0.5f, 0.5f, 1, 1}, -0.1f, true);
        Part("Hair", {-1, 1, 2, 1}, -0.2f, false);
    }
    // The part is a child of the model, so its rectangle and depth move with it. Only the added
    // component makes it visible to rays.
    CubismDrawable* Part(const char* name, glm::vec4 rect, float z, bool raycastable) {
        GameObject* go = W().CreateGameObject(name, model->transform());
        go->transform()->localPosition = {0, 0, z};
        auto* d = go->AddComponent<CubismDrawable>();
        d->rect = rect;
        if (raycastable) go->AddComponent<CubismRaycastable>();
        return d;
    }
    // The caster fills at most as many entries as the vector has and returns how many it wrote.
    // The vector is then cut to that number, so no unused entries remain.
    std::vector<CubismRaycastHit> Cast(glm::vec2 at, std::size_t room = 4) {
        std::vector<CubismRaycastHit> hits(room);
        hits.resize(static_cast<std::size_t>(caster->Raycast(Ray({at, -1.0f}, {0, 0, 1}), hits, kFar)));
        return hits;
    }
    static constexpr float kFar = std::numeric_limits<float>::infinity();

    GameObject* model = nullptr;
    CubismRaycaster* caster = nullptr;
    CubismDrawable* body = nullptr;
    CubismDrawable* face = nullptr;
};

TEST_F(RigTest, RaysHitRaycastablePartsNearestFirst) {
    auto both = Cast({0, 1});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].Drawable, face);
    // From z = -1 to the face at -0.1. The body at 0 is 1 away.
    EXPECT_NEAR(both[0].Distance, 0.9f, 1e-5f);
    EXPECT_EQ(both[1].Drawable, body);
    EXPECT_EQ(Cast({0, 1}, 1).size(), 1u);          // as many as there is room for
    // This height is above the face's top at 1.5 but within the hair, so the hair would come first
    // if it counted.
    EXPECT_EQ(Cast({0, 1.8f}).front().Drawable, body);  // hair is not raycastable
    EXPECT_TRUE(Cast({3, 0}).empty());
    model->transform()->localPosition = {3, 0, 0};  // parts move with the model
    // The body now spans x from 2 to 4, and y = 0 is below the face, so one part is hit.
    EXPECT_EQ(Cast({3, 0}).size(), 1u);
    face->gameObject()->SetActive(false);
    // Face and body overlap here, and the inactive face drops out.
    EXPECT_EQ(Cast({3, 1}).size(), 1u);
}

TEST_F(RigTest, TheControllerFindsItsPartsAndFacesItsCamera) {
    auto* rc = model->AddComponent<CubismRenderController>();
    // The hair is counted too: being raycastable does not matter to the controller.
    EXPECT_EQ(rc->Renderers().size(), 3u);
    auto* cam = W().CreateGameObject("Cam")->AddComponent<Camera>();
    cam->transform()->localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    rc->SetCameraToFaceTowards(cam);
    Ticks(1);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(model->transform()->rotation(), cam->transform()->rotation()), 1.0f, 1e-5f);
    W().DestroyImmediate(cam->gameObject());
    // The controller must not keep a dangling pointer: once the camera is destroyed it reads as
    // null, and the next tick has to cope with that.
    EXPECT_EQ(rc->CameraToFaceTowards(), nullptr);
    Ticks(1);  // and nothing to face
}

}  // namespace
}  // namespace gs::test
