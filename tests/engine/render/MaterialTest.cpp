// Materials: properties by name with their defaults, keywords, copies that
// never share their values, and document forms; renderers' own copies and
// their sorting.
#include <gtest/gtest.h>

#include "engine/core/ObjectResolver.h"
#include "engine/EngineTestUtil.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"

namespace gs::test {
namespace {

TEST(Material, PropertiesByNameWithDefaults) {
    Material m("UI/Default");
    EXPECT_EQ(m.shader()->GetName(), "UI/Default");
    // Shaders are shared by name: the lookup gives the very one the material holds.
    EXPECT_EQ(m.shader(), Shader::Find("UI/Default"));
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1.0f));
    // The default depends on the property's name: this one is half grey, while the colours around
    // it are white and clear.
    EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(0.5f));
    EXPECT_EQ(m.GetColor("_FadeColor"), glm::vec4(0.0f));
    EXPECT_EQ(m.GetFloat("_FadeOver"), 0.0f);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1.0f));
    // Reading a default does not store it, so the property counts as absent until it is set.
    EXPECT_FALSE(m.HasProperty("_FadeOver"));

    m.SetFloat("_FadeOver", 0.25f);
    m.SetColor("_FadeColor", {1, 0, 0, 1});
    m.SetTextureScale("_MainTex", {0.5f, 0.25f});
    m.SetTextureOffset("_MainTex", {0.5f, 0.75f});
    EXPECT_EQ(m.GetFloat("_FadeOver"), 0.25f);
    EXPECT_EQ(m.GetColor("_FadeColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.75f));
    // A texture's scale and offset are enough to make the property present, even with no texture
    // set.
    EXPECT_TRUE(m.HasProperty("_FadeOver") && m.HasProperty("_MainTex"));

    m.EnableKeyword("GRAY_ON");
    // Enabling a keyword twice keeps one entry, and the list stays in the order of first enabling.
    // One disable is then enough to remove it.
    m.EnableKeyword("GRAY_ON");
    m.EnableKeyword("FADE");
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"GRAY_ON", "FADE"}));
    m.DisableKeyword("GRAY_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("GRAY_ON"));
    EXPECT_TRUE(m.IsKeywordEnabled("FADE"));
}

TEST(Material, CopiesShareNothing) {
    Material a("UI/Default");
    a.SetName("Gray");
    a.SetFloat("_X", 1.0f);
    a.EnableKeyword("K");
    Material b(a);
    EXPECT_EQ(b.GetName(), "Gray");
    // The name is copied but the instance id is not, so the two materials remain distinct objects.
    EXPECT_NE(b.GetInstanceID(), a.GetInstanceID());
    b.SetFloat("_X", 2.0f);
    b.DisableKeyword("K");
    b.EnableKeyword("GRAY_ON");
    EXPECT_EQ(a.GetFloat("_X"), 1.0f);
    EXPECT_TRUE(a.IsKeywordEnabled("K"));
    EXPECT_FALSE(a.IsKeywordEnabled("GRAY_ON"));
    // Copying replaces the values and does not merge them: GRAY_ON, which only b had, is gone
    // afterwards, and K is back.
    b.CopyPropertiesFromMaterial(a);
    EXPECT_EQ(b.GetFloat("_X"), 1.0f);
    EXPECT_EQ(b.shaderKeywords(), std::vector<std::string>{"K"});
}

TEST(Material, FromADocument) {
    ObjectResolver refs({}, true);
    auto m = Material::FromDocument(nlohmann::json::parse(R"({"name": "Fade", "shader": "Custom/Fade",
        "floats": {"_FadeOver": 0.5}, "colors": {"_FadeColor": [1, 1, 1, 0.5]}, "vectors": {"_V": [1, 2, 3, 4]},
        "textures": {"_MainTex": {"scale": [2, 2], "offset": [0.5, 0]}}, "keywords": ["GRAY_ON"], "renderQueue": 3100})"),
                                    refs);
    EXPECT_EQ(m->GetName(), "Fade");
    EXPECT_EQ(m->shader()->GetName(), "Custom/Fade");
    EXPECT_EQ(m->GetFloat("_FadeOver"), 0.5f);
    EXPECT_EQ(m->GetColor("_FadeColor"), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(m->GetVector("_V"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), glm::vec2(2));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
    EXPECT_TRUE(m->IsKeywordEnabled("GRAY_ON"));
    EXPECT_EQ(m->renderQueue(), 3100);
    // An empty object is a valid document, and its shader falls back to the default one.
    EXPECT_EQ(Material::FromDocument(nlohmann::json::object(), refs)->shader()->GetName(), "UI/Default");

    // Each string is well-formed JSON, so the error comes from reading the document and not from
    // parsing it. The cases cover a root that is not an object, values of the wrong type and a
    // colour with too few components.
    for (const char* bad : {R"([])", R"({"shader": 1})", R"({"floats": {"_X": "one"}})", R"({"colors": {"_C": [1, 2]}})",
                            R"({"keywords": "GRAY_ON"})", R"({"keywords": [1]})", R"({"textures": {"_MainTex": 2}})",
                            R"({"textures": {"_MainTex": {"texture": "pic"}}})"})
        EXPECT_THROW(Material::FromDocument(nlohmann::json::parse(bad), refs), SceneDocumentError) << bad;
}

class RendererTest : public EngineTest {
protected:
    // The layer list is static and outlives a test's world, so it is reset here to keep names from
    // reaching later tests.
    void TearDown() override {
        SortingLayer::SetLayers({});
        EngineTest::TearDown();
    }
};

TEST_F(RendererTest, MaterialGivesARendererItsOwnCopyOnce) {
    auto shared = std::make_shared<Material>("Sprites/Default");
    shared->SetName("Body");
    auto* a = W().CreateGameObject("A")->AddComponent<SpriteRenderer>();
    auto* b = W().CreateGameObject("B")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call copies the shared material and puts the copy in the renderer; later calls
    // return that same copy. Reading it therefore changes what the renderer draws with.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetName(), "Body (Instance)");
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);  // the copy is what it draws with now
    own->SetColor("_Color", {1, 0, 0, 1});
    // Painting the copy red leaves the shared material white, and the other renderer still uses
    // the shared one.
    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(1.0f));
    EXPECT_EQ(b->sharedMaterial(), shared);

    a->SetSharedMaterial(shared);
    // The test still holds the old copy, so the new one cannot have the same address by chance.
    EXPECT_NE(a->material(), own);  // a new shared material, a new copy
    // With no material set there is nothing to copy, and the result is null.
    EXPECT_EQ(W().CreateGameObject("C")->AddComponent<LineRenderer>()->material(), nullptr);
}

TEST_F(RendererTest, SortingByLayerThenOrder) {
    SortingLayer::SetLayers({"Background", "Default", "Front"});
    EXPECT_EQ(SortingLayer::LayerNames(), (std::vector<std::string>{"Background", "Default", "Front"}));
    // An id is not a position: Default has id 0 although it is second in the list. The value of a
    // layer is its position, hence 2 for Front.
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::NameToID("Nope"), -1);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Front"), 2);

    auto* r = W().CreateGameObject("R")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->sortingLayerName(), "Default");
    r->SetSortingLayerName("Front");
    r->sortingOrder = 5;
    // The key pairs the layer's value with the order. Pairs compare by their first part first, so
    // the layer outweighs any order within it.
    EXPECT_EQ(r->SortKey(), std::make_pair(2, 5));
    r->SetSortingLayerName("Nope");  // unknown: kept
    EXPECT_EQ(r->sortingLayerName(), "Front");

    // A later list keeps the ids of names it had.
    int front = SortingLayer::NameToID("Front");
    SortingLayer::SetLayers({"Front", "Extra"});
    // Default is put in front when a list leaves it out, while Background, no longer listed, is
    // dropped.
    EXPECT_EQ(SortingLayer::LayerNames(), (std::vector<std::string>{"Default", "Front", "Extra"}));
    EXPECT_EQ(SortingLayer::NameToID("Front"), front);
    // The layer's value is looked up when the key is asked for: Front moved from 2 to 1, and the
    // renderer follows without being set again.
    EXPECT_EQ(r->SortKey(), std::make_pair(1, 5));
}

TEST_F(RendererTest, LinePositionsStayInRange) {
    auto* line = W().CreateGameObject("L")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    EXPECT_TRUE(line->SetPosition(1, {1, 2, 3}));
    // With two positions the valid indices are 0 and 1. Setting beyond them is refused and does
    // not grow the line.
    EXPECT_FALSE(line->SetPosition(2, {1, 1, 1}));
    EXPECT_FALSE(line->GetPosition(-1));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    // Counts are clamped at both ends: a negative one gives an empty line, and a huge one stops at
    // the limit.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositionCount(1 << 30);
    EXPECT_EQ(line->positionCount(), LineRenderer::kMaxPositions);
}

}  // namespace
}  // namespace gs::test
