// Ray casts against box colliders: the nearest hit with its point, normal
// and distance; turned and scaled boxes; layer masks; rays that start
// inside or stop short; 2D casts and 3D rays through 2D shapes.
#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"

namespace gs::test {
namespace {

// The expected value is cast to the argument's own type, so one matcher serves vec2 and vec3. A
// NaN component makes the length NaN, and the comparison then fails.
MATCHER_P(Near, v, "") {
    return glm::length(arg - decltype(arg)(v)) < 1e-4f;
}

class PhysicsTest : public EngineTest {
protected:
    // The object has no parent, so its local position is also its world position. The collider
    // keeps its default size unless the test changes it.
    template <class C>
    C* Box(glm::vec3 at, int layer = 0) {
        GameObject* go = W().CreateGameObject("Box");
        go->transform()->localPosition = at;
        go->SetLayer(layer);
        return go->AddComponent<C>();
    }
};

TEST_F(PhysicsTest, TheNearestBoxAlongTheRay) {
    // The farther box is made first, so a cast that took the first collider made would fail here.
    auto* far = Box<BoxCollider>({0, 0, 10});
    auto* near = Box<BoxCollider>({0, 0, 5});
    // Two units deep around z = 5, the box spans z from 4 to 6, which puts the hit at 4.
    near->size = {2, 2, 2};
    auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_THAT(hit->point, Near(glm::vec3(0, 0, 4)));
    EXPECT_THAT(hit->normal, Near(glm::vec3(0, 0, -1)));
    EXPECT_FLOAT_EQ(hit->distance, 4.0f);
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);

    // Turned and scaled with its object.
    far->transform()->localRotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // The turn lays the long axis along (1, 1, 0), and the scale makes the half length 2. The ray
    // travels 14.142 to the centre, less 2, which is 12.142. Its direction is not of unit length,
    // yet the distance is in world units.
    far->transform()->localScale = {4, 1, 1};
    auto side = Physics::Raycast(Ray({-10, -10, 10}, {1, 1, 0}));
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, far);
    EXPECT_NEAR(side->distance, glm::length(glm::vec2(10, 10)) - 2.0f, 1e-4f);
    EXPECT_THAT(side->normal, Near(glm::normalize(glm::vec3(-1, -1, 0))));
}

TEST_F(PhysicsTest, WhatARayDoesNotHit) {
    auto* box = Box<BoxCollider>({0, 0, 5}, 3);
    const Ray ahead({0, 0, 0}, {0, 0, 1});
    // The near face lies at z = 4.5, half the default size of 1 before the centre. A reach of 4
    // stops short, while the 4.5 used after the loop just touches and counts as a hit.
    const struct {
        const char* what;
        Ray ray;
        float distance;
        int mask;
    } cases[] = {
        {"beyond its reach", ahead, 4.0f, Physics::DefaultRaycastLayers},
        {"its layer not in the mask", ahead, Physics::kInfinity, ~(1 << 3)},
        {"starting inside", Ray({0, 0, 5}, {0, 0, 1}), Physics::kInfinity, Physics::DefaultRaycastLayers},
        {"pointing away", Ray({0, 0, 0}, {0, 0, -1}), Physics::kInfinity, Physics::DefaultRaycastLayers},
        {"no direction", Ray({0, 0, 0}, {0, 0, 0}), Physics::kInfinity, Physics::DefaultRaycastLayers},
    };
    for (const auto& c : cases) EXPECT_FALSE(Physics::Raycast(c.ray, c.distance, c.mask)) << c.what;
    EXPECT_TRUE(Physics::Raycast(ahead, 4.5f, 1 << 3));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ahead));
}

TEST_F(PhysicsTest, TwoDimensionalShapes) {
    auto* wall = Box<BoxCollider2D>({5, 0, 2});
    // The wall now spans x from 4 to 6 and y from -2 to 2, at depth z = 2.
    wall->size = {2, 4};
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_THAT(hit->point, Near(glm::vec2(4, 0)));
    EXPECT_THAT(hit->normal, Near(glm::vec2(-1, 0)));
    // The fraction is the distance over the reach of the cast: 4 / 10.
    EXPECT_FLOAT_EQ(hit->fraction, 0.4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {1, 0}));
    // Unlike the 3D cast, a 2D cast that starts inside a shape reports it, at distance zero.
    auto inside = Physics2D::Raycast({5, 1}, {1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->distance, 0.0f);

    // A 3D ray meets it at its depth.
    auto through = Physics2D::GetRayIntersection(Ray({5.5f, 1, -8}, {0, 0, 1}));
    ASSERT_TRUE(through);
    // From z = -8 to the wall's z = 2.
    EXPECT_FLOAT_EQ(through->distance, 10.0f);
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({7, 1, -8}, {0, 0, 1})));
    EXPECT_EQ(Physics2D::OverlapPoint({5, -1.9f}), wall);
    // 3D casts do not see 2D shapes, nor 2D casts 3D boxes.
    EXPECT_FALSE(Physics::Raycast(Ray({5, 0, -8}, {0, 0, 1})));
    // The box lies straight up the path of the next ray, so an empty result means it was passed
    // over.
    Box<BoxCollider>({0, 8, 0});
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
}

}  // namespace
}  // namespace gs::test
