// What a fade or a colour change drives, object by object.
#include "engine/animation/ColorTargets.h"

#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/animation/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"

namespace gs {
namespace {

using Mode = ColorTargets::Mode;

// Each test builds a small object tree, constructs ColorTargets on its root and checks which
// components took the new value and which did not.
class ColorTargetsTest : public test::EngineTest {
protected:
    // Makes a new material on every call, so a change seen on one renderer cannot come from
    // another sharing its material.
    static std::shared_ptr<Material> NewMaterial() { return std::make_shared<Material>("Sprites/Default"); }
    GameObject* Child(GameObject* parent, const char* name) { return W().CreateGameObject(name, parent->transform()); }
};

TEST_F(ColorTargetsTest, UIFadesGraphicsAndOutlinesBelowTheObject) {
    GameObject* go = W().CreateGameObject("Panel", nullptr, true);
    auto* g = go->AddComponent<Graphic>();
    auto* outline = Child(go, "Label")->AddComponent<Outline>();
    auto* light = go->AddComponent<Light>();  // not a UI target
    g->color = {0.2f, 0.4f, 0.6f, 1.0f};
    // Alpha mode replaces only the fourth component, so the graphic keeps its red, green and blue.
    // The outline sits on a child, which shows that the search goes below the object itself.
    ColorTargets(*go, Mode::Alpha, true, "_Color").SetAlpha(0.25f);
    EXPECT_EQ(g->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(outline->effectColor(), glm::vec4(0, 0, 0, 0.25f));
    EXPECT_EQ(light->color, glm::vec4(1.0f));

    ColorTargets colour(*go, Mode::Color, true, "_Color");  // a colour change leaves outlines alone
    colour.SetColor({1, 0, 0, 1});
    EXPECT_EQ(g->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(outline->effectColor(), glm::vec4(0, 0, 0, 0.25f));
    // Current reads the colour back from the targets, so it shows what SetColor has just written.
    EXPECT_EQ(colour.Current(), glm::vec4(1, 0, 0, 1));
}

TEST_F(ColorTargetsTest, ARendererTakesItsNamedPropertyElseTheLight) {
    GameObject* go = W().CreateGameObject("Mesh");
    auto* r = go->AddComponent<MeshRenderer>();
    auto shared = NewMaterial();
    r->SetSharedMaterial(shared);
    // The light shares the object with a renderer. It must stay white, because a light is only
    // used when no renderer is found.
    go->AddComponent<Light>();
    ColorTargets(*go, Mode::Color, false, "_SpecColor").SetColor({0, 1, 0, 1});
    // The write goes to the material that material() returns, not to the shared one, so other
    // users of the shared material keep their look.
    EXPECT_EQ(r->material()->GetColor("_SpecColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(shared->GetColor("_SpecColor"), glm::vec4(0.0f));  // the renderer's own copy changed
    EXPECT_EQ(go->GetComponent<Light>()->color, glm::vec4(1.0f));

    GameObject* lamp = W().CreateGameObject("Lamp");
    auto* light = lamp->AddComponent<Light>();
    ColorTargets(*lamp, Mode::Alpha, false, "_Color").SetAlpha(0.5f);
    EXPECT_EQ(light->color, glm::vec4(1, 1, 1, 0.5f));

    GameObject* bare = W().CreateGameObject("Bare");
    // With nothing to drive, the set is empty and Current falls back to opaque white instead of
    // failing.
    EXPECT_TRUE(ColorTargets(*bare, Mode::Alpha, false, "_Color").empty());
    EXPECT_EQ(ColorTargets(*bare, Mode::Alpha, false, "_Color").Current(), glm::vec4(1.0f));
}

// Particle renderers below the object fade through "_TintColor" and leave
// the sprite alone; without them the sprite is put to full alpha.
TEST_F(ColorTargetsTest, ParticlesTintAndSpritesFollowTheMaterial) {
    GameObject* go = W().CreateGameObject("Effect");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetSharedMaterial(NewMaterial());
    // The starting alpha of 0.3 differs from every value set below, so it shows whether the
    // sprite's own colour was touched.
    sprite->color = {1, 1, 1, 0.3f};
    auto* sparks = Child(go, "Sparks")->AddComponent<ParticleSystemRenderer>();
    // Two materials on one renderer check that every slot is tinted, not just the first.
    sparks->SetSharedMaterials({NewMaterial(), NewMaterial()});
    ColorTargets(*go, Mode::Alpha, false, "_Color").SetAlpha(0.75f);
    // The sprite's material still takes the fade through "_Color"; only the colour field on the
    // sprite component stays at 0.3.
    EXPECT_EQ(sprite->material()->GetColor("_Color"), glm::vec4(1, 1, 1, 0.75f));
    for (const auto& m : sparks->materials()) EXPECT_EQ(m->GetColor("_TintColor"), glm::vec4(0.5f, 0.5f, 0.5f, 0.75f));
    EXPECT_FLOAT_EQ(sprite->color.a, 0.3f);

    // Removed at once, so that the ColorTargets built on the next line no longer finds any
    // particle renderer.
    World::Main().DestroyImmediate(sparks->gameObject());
    ColorTargets(*go, Mode::Alpha, false, "_Color").SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
    EXPECT_EQ(sprite->material()->GetColor("_Color"), glm::vec4(1, 1, 1, 0.5f));
}

TEST_F(ColorTargetsTest, TargetsDestroyedMeanwhileAreSkipped) {
    GameObject* go = W().CreateGameObject("Panel", nullptr, true);
    auto* g = Child(go, "A")->AddComponent<Graphic>();
    auto* h = Child(go, "B")->AddComponent<Graphic>();
    // The targets are gathered here, while both graphics exist. One is destroyed before SetAlpha
    // runs, so the set must check that each target is still alive before using it.
    ColorTargets targets(*go, Mode::Alpha, true, "_Color");
    World::Main().DestroyImmediate(g->gameObject());
    targets.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(h->color.a, 0.0f);
    // The first graphic is gone, so Current has to pass over it and read the second, now at 0.
    EXPECT_FLOAT_EQ(targets.Current().a, 0.0f);
}

}  // namespace
}  // namespace gs
