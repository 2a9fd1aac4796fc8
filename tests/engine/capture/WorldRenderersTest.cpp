#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CaptureFixture.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using gs::test::B;
using gs::test::G;
using gs::test::R;

constexpr std::uint32_t kClear = 0x0000FF;

// A texture of `w` x `h` pixels from 0xRRGGBB values, the bottom row first.
std::shared_ptr<gs::Texture2D> Texture(int w, int h, std::vector<std::uint32_t> rgb) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t c : rgb) rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
    auto t = std::make_shared<gs::Texture2D>("T", w, h, std::move(rgba));
    t->filterMode = gs::Texture2D::FilterMode::Point;
    return t;
}

class WorldRenderersTest : public gs::test::CaptureFixture {
protected:
    void TearDown() override {
        gs::SortingLayer::SetLayers({});
        CaptureFixture::TearDown();
    }
    // A sprite `units` wide and high around its object at (x, y).
    gs::SpriteRenderer* AddSprite(std::shared_ptr<gs::Texture2D> tex, glm::vec4 rect, float units, glm::vec2 at) {
        auto* sr = gs::World::Main().CreateGameObject("Sprite")->AddComponent<gs::SpriteRenderer>();
        sr->transform()->SetPosition({at, 0});
        sr->sprite = std::make_shared<gs::Sprite>("S", std::move(tex), rect, glm::vec4(0), rect.z / units);
        return sr;
    }
    gs::SpriteRenderer* AddSolid(std::uint32_t rgb, float units, glm::vec2 at) {
        return AddSprite(Texture(1, 1, {rgb}), {0, 0, 1, 1}, units, at);
    }
    gs::LineRenderer* AddLine(std::vector<glm::vec3> points, float startWidth, float endWidth, glm::vec4 color) {
        auto* line = gs::World::Main().CreateGameObject("Line")->AddComponent<gs::LineRenderer>();
        line->SetPositions(std::move(points));
        line->startWidth = startWidth;
        line->endWidth = endWidth;
        line->startColor = line->endColor = color;
        return line;
    }
};

TEST_F(WorldRenderersTest, SpritesShowTheirPartOfTheTextureTintedAndFlipped) {
    // Red, green along the bottom row; blue, white along the top.
    auto tex = Texture(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    auto* whole = AddSprite(tex, {0, 0, 2, 2}, 4, {-5, 0});  // x -7..-3, y -2..2
    auto* column = AddSprite(tex, {1, 0, 1, 2}, 2, {0, 0});  // the right column: x -1..1
    auto* flipped = AddSprite(tex, {0, 0, 2, 2}, 4, {5, 0});
    flipped->flipX = true;
    Draw();
    EXPECT_EQ(At(-6, -1), 0xFF0000u);
    EXPECT_EQ(At(-4, -1), 0x00FF00u);
    EXPECT_EQ(At(-6, 1), 0x0000FFu);
    EXPECT_EQ(At(-4, 1), 0xFFFFFFu);
    EXPECT_EQ(At(-7.5f, 0), kClear);  // outside the quad
    EXPECT_EQ(At(-0.5f, -1), 0x00FF00u);
    EXPECT_EQ(At(0.5f, 1), 0xFFFFFFu);
    EXPECT_EQ(At(1.5f, 0), kClear);
    EXPECT_EQ(At(4, -1), 0x00FF00u);  // mirrored: the texture's right column on the left
    EXPECT_EQ(At(6, -1), 0xFF0000u);

    // The colour multiplies the texture, the alpha blends it over the clear.
    whole->color = {1, 0, 0, 1};
    column->color = {1, 1, 1, 0.5f};
    Draw();
    EXPECT_EQ(At(-4, 1), 0xFF0000u);
    EXPECT_EQ(At(-4, -1), 0x000000u);
    std::uint32_t half = At(0.5f, 1);  // white at half alpha over blue
    EXPECT_NEAR(R(half), 128, 1);
    EXPECT_EQ(B(half), 255);
}

TEST_F(WorldRenderersTest, LinesRunThroughTheirPointsWithTheirWidthAndColours) {
    // Two units wide at the start, none at the end: half a unit wide at x = 2.5.
    AddLine({{-5, 0, 0}, {5, 0, 0}}, 2, 0, {1, 0, 0, 1});
    // A corner, in the object's own space, moved up by 3.
    auto* corner = AddLine({{-5, 0, 0}, {0, 0, 0}, {0, -1.5f, 0}}, 0.4f, 0.4f, {0, 1, 0, 1});
    corner->useWorldSpace = false;
    corner->transform()->SetPosition({0, 3, 0});
    // Colour along the line.
    auto* fade = AddLine({{-5, -3, 0}, {5, -3, 0}}, 1, 1, {1, 0, 0, 1});
    fade->endColor = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(At(-4.5f, 0.8f), 0xFF0000u);
    EXPECT_EQ(At(-4.5f, 1.2f), kClear);
    EXPECT_EQ(At(2.5f, 0.1f), 0xFF0000u);
    EXPECT_EQ(At(2.5f, 0.4f), kClear);
    EXPECT_EQ(At(-2, 3), 0x00FF00u);
    EXPECT_EQ(At(0, 2), 0x00FF00u);       // down the second segment
    EXPECT_EQ(At(0.1f, 3.1f), 0x00FF00u);  // the outer corner is filled
    EXPECT_EQ(At(0.5f, 3), kClear);
    EXPECT_GT(R(At(-4.9f, -3)), 245);
    EXPECT_LT(G(At(-4.9f, -3)), 10);
    std::uint32_t mid = At(0, -3);
    EXPECT_NEAR(R(mid), 128, 2);
    EXPECT_NEAR(G(mid), 128, 2);
}

TEST_F(WorldRenderersTest, ParticlesAreDotsOrTexturedSquaresOfTheirSizeAndColour) {
    auto* go = gs::World::Main().CreateGameObject("Particles");
    go->transform()->SetPosition({-3, 0, 0});
    auto* system = go->AddComponent<gs::ParticleSystem>();
    system->Stop();
    system->Clear();
    auto* renderer = go->AddComponent<gs::ParticleSystemRenderer>();
    gs::Particle a, b;
    a.position = {0, 1, 0};  // local: at (-3, 1)
    a.startSize = 2;
    a.startColor = {0, 1, 0, 1};
    a.remainingLifetime = b.remainingLifetime = 100;
    b.position = {5, -2, 0};
    b.startSize = 1;
    b.startColor = {1, 0, 0, 1};
    const gs::Particle both[] = {a, b};
    system->SetParticles(both, 2);
    Draw();
    EXPECT_EQ(At(-3, 1), 0x00FF00u);
    EXPECT_EQ(At(-3, 1.8f), 0x00FF00u);
    EXPECT_EQ(At(-3, 2.2f), kClear);
    EXPECT_EQ(At(-2.2f, 1.8f), kClear);  // a dot is round
    EXPECT_EQ(At(2, -2), 0xFF0000u);

    // With a texture the particle is a square of it.
    auto material = std::make_shared<gs::Material>("Particles/Alpha Blended");
    material->SetTexture("_MainTex", Texture(1, 1, {0xFFFFFF}));
    renderer->SetSharedMaterial(material);
    system->SetParticles(both, 2);
    Draw();
    EXPECT_EQ(At(-2.2f, 1.8f), 0x00FF00u);
    EXPECT_EQ(At(-1.8f, 1), kClear);

    // World space: the positions are the world's.
    system->simulationSpace = gs::ParticleSystemSimulationSpace::World;
    system->SetParticles(both, 2);
    Draw();
    EXPECT_EQ(At(0, 1), 0x00FF00u);
    EXPECT_EQ(At(-3, 1), kClear);
}

TEST_F(WorldRenderersTest, RenderersSortByLayerThenOrderThenTree) {
    gs::SortingLayer::SetLayers({"Back", "Default", "Front"});
    struct Case {
        const char* what;
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        std::uint32_t seen;  // red: the first in the tree is on top
    };
    const Case cases[] = {
        {"same key: tree order", "Default", 0, "Default", 0, 0x00FF00},
        {"higher order on top", "Default", 3, "Default", 2, 0xFF0000},
        {"layer before order", "Front", -5, "Default", 9, 0xFF0000},
        {"a layer further back", "Default", 0, "Back", 100, 0xFF0000},
    };
    for (const Case& c : cases) {
        gs::World::ResetForTests();
        SetUp();
        auto* first = AddSolid(0xFF0000, 2, {0, 0});
        auto* second = AddSolid(0x00FF00, 2, {0, 0});
        first->SetSortingLayerName(c.firstLayer);
        first->sortingOrder = c.firstOrder;
        second->SetSortingLayerName(c.secondLayer);
        second->sortingOrder = c.secondOrder;
        Draw();
        EXPECT_EQ(At(0, 0), c.seen) << c.what;
    }
}

TEST_F(WorldRenderersTest, WhatIsInactiveDisabledOrCulledIsNotDrawn) {
    auto* parent = gs::World::Main().CreateGameObject("Parent");
    auto* underInactive = AddSolid(0xFF0000, 2, {-6, 0});
    underInactive->transform()->SetParent(parent->transform(), true);
    parent->SetActive(false);
    AddSolid(0xFF0000, 2, {-3, 0})->gameObject()->SetActive(false);
    AddSolid(0xFF0000, 2, {0, 0})->SetEnabled(false);
    auto* culled = AddSolid(0xFF0000, 2, {3, 0});
    culled->gameObject()->SetLayer(5);
    mCamera->cullingMask = ~(1 << 5);
    AddSolid(0x00FF00, 2, {6, 0});
    Draw();
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f}) EXPECT_EQ(At(x, 0), kClear) << x;
    EXPECT_EQ(At(6, 0), 0x00FF00u);
}

}  // namespace
