// Graphics: the plain quad, rebuilding only when asked or when what the
// mesh shows changed, mesh and material modifiers in component order, and
// raycast filters on the hit object and above it.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Outline.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/VertexHelper.h"
#include "OverlayCanvasFixture.h"

namespace gs::test {
namespace {

// Doubles every vertex's x.
class Stretch : public Component, public IMeshModifier {
public:
    void ModifyMesh(VertexHelper& vh) override {
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.position.x *= 2.0f;
            vh.SetUIVertex(v, i);
        }
    }
};

// Swaps in a material of its own.
class Tint : public Component, public IMaterialModifier {
public:
    std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& base) override {
        seen = base;
        return mine;
    }
    std::shared_ptr<Material> seen;
    std::shared_ptr<Material> mine = std::make_shared<Material>("Tint");
};

// Lets touches through left of x = 100.
class LeftHole : public Component, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(glm::vec2 p, Camera* camera) override {
        lastCamera = camera;
        return p.x >= 100.0f;
    }
    Camera* lastCamera = nullptr;
};

using GraphicTest = OverlayCanvasTest;

TEST_F(GraphicTest, APlainQuadRebuiltWhenItsLookChanges) {
    Graphic* g = Make("G", {100, 50});
    g->color = {1, 0, 0, 0.5f};
    const Mesh& m = g->GetMesh();
    EXPECT_EQ(m.vertices, (std::vector<glm::vec3>{{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, -25, 0}}));
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(m.colors32.front(), (Color32{255, 0, 0, 128}));
    EXPECT_EQ(m.uv[2], glm::vec2(1, 1));
    EXPECT_EQ(g->RebuildCount(), 1);

    g->GetMesh();
    EXPECT_EQ(g->RebuildCount(), 1);  // nothing changed
    g->SetVerticesDirty();
    g->GetMesh();
    EXPECT_EQ(g->RebuildCount(), 2);
    static_cast<RectTransform*>(g->transform())->sizeDelta = {10, 10};
    EXPECT_EQ(g->GetMesh().vertices[2], glm::vec3(5, 5, 0));
    g->color = glm::vec4(1.0f);
    EXPECT_EQ(g->GetMesh().colors32[0], Color32::White());
    EXPECT_EQ(g->RebuildCount(), 4);
}

TEST_F(GraphicTest, AskedForAgainItIsBuiltAtTheNextFrame) {
    Graphic* shown = Make("Shown", {10, 10});
    Graphic* hidden = Make("Hidden", {10, 10});
    shown->GetMesh();
    hidden->GetMesh();
    hidden->gameObject()->SetActive(false);
    shown->SetVerticesDirty();
    shown->SetVerticesDirty();
    hidden->SetVerticesDirty();
    Ticks(1);
    EXPECT_EQ(shown->RebuildCount(), 2);  // once, however often it was asked
    EXPECT_FALSE(shown->IsVerticesDirty());
    EXPECT_EQ(hidden->RebuildCount(), 1);  // inactive: built when next wanted
    EXPECT_TRUE(hidden->IsVerticesDirty());
    W().DestroyImmediate(shown->gameObject());
    Ticks(1);
}

TEST_F(GraphicTest, ModifiersTakeTheirTurnInComponentOrder) {
    Graphic* g = Make("G", {10, 10});
    auto* tint = g->gameObject()->AddComponent<Tint>();
    g->gameObject()->AddComponent<Stretch>();
    EXPECT_EQ(g->GetMesh().vertices[2], glm::vec3(10, 5, 0));
    EXPECT_EQ(g->materialForRendering(), tint->mine);
    EXPECT_EQ(tint->seen, Graphic::defaultMaterial());  // after the graphic's own step
    EXPECT_EQ(g->material()->shader()->GetName(), "UI/Default");
}

// A shadow is one copy of the mesh beneath it, an outline four; both in
// the effect colour scaled by the graphic's alpha, rebuilt when it changes.
TEST_F(GraphicTest, ShadowsAndOutlinesCopyTheMeshBeneathIt) {
    Graphic* g = Make("G", {10, 10});
    g->color = {1, 1, 1, 0.5f};
    auto* shadow = g->gameObject()->AddComponent<Shadow>();
    const Mesh& m = g->GetMesh();
    ASSERT_EQ(m.vertexCount(), 8);
    EXPECT_EQ(m.vertices[0], glm::vec3(-4, -6, 0));  // moved by (1, -1)
    EXPECT_EQ(m.vertices[4], glm::vec3(-5, -5, 0));  // the graphic last, on top
    EXPECT_EQ(m.colors32[0], (Color32{0, 0, 0, 64}));
    EXPECT_EQ(m.triangles.size(), 12u);
    EXPECT_EQ(m.triangles[6], 4);

    shadow->SetEffectColor({1, 0, 0, 1});
    shadow->SetUseGraphicAlpha(false);
    EXPECT_EQ(g->GetMesh().colors32[0], (Color32{255, 0, 0, 255}));
    World::Main().DestroyImmediate(shadow);

    auto* outline = g->gameObject()->AddComponent<Outline>();
    outline->SetEffectDistance({2, 3});
    const Mesh& o = g->GetMesh();
    ASSERT_EQ(o.vertexCount(), 20);
    EXPECT_EQ(o.vertices[0], glm::vec3(-3, -2, 0));
    EXPECT_EQ(o.vertices[12], glm::vec3(-7, -8, 0));
    EXPECT_EQ(o.vertices[16], glm::vec3(-5, -5, 0));
}

TEST_F(GraphicTest, RaycastFiltersOnTheObjectAndAboveIt) {
    GameObject* panel = W().CreateGameObject("Panel", root->transform(), true);
    static_cast<RectTransform*>(panel->transform())->sizeDelta = {400, 400};
    Graphic* button = Make("Button", {400, 400}, panel);
    EXPECT_EQ(UIRaycaster::RaycastAll({50, 200}), std::vector<GameObject*>{button->gameObject()});

    auto* hole = panel->AddComponent<LeftHole>();
    EXPECT_TRUE(UIRaycaster::RaycastAll({50, 200}).empty());  // the panel's filter lets it through
    EXPECT_EQ(UIRaycaster::RaycastAll({150, 200}).size(), 1u);
    EXPECT_EQ(hole->lastCamera, nullptr);  // overlay canvases have no camera
    hole->SetEnabled(false);
    EXPECT_EQ(UIRaycaster::RaycastAll({50, 200}).size(), 1u);
    hole->SetEnabled(true);
    // Filters above the root canvas have no say.
    GameObject* outer = W().CreateGameObject("Outer");
    root->transform()->SetParent(outer->transform());
    outer->AddComponent<LeftHole>();
    EXPECT_EQ(UIRaycaster::RaycastAll({150, 200}).size(), 1u);
}

TEST(VertexHelper, TrianglesNamingMissingVerticesAreLeftOut) {
    VertexHelper vh;
    vh.AddVert({0, 0, 0}, Color32::White(), {0, 0});
    vh.AddVert({1, 0, 0}, Color32::White(), {1, 0});
    vh.AddVert({0, 1, 0}, Color32::White(), {0, 1});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(0, 1, 3);
    vh.AddTriangle(-1, 1, 2);
    Mesh m;
    vh.FillMesh(m);
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(m.IsValid());
}

}  // namespace
}  // namespace gs::test
