/*
 * Checks the synchronous side of the resource manager: how paths become records, how uses are
 * counted and when packs close. Each successful load adds a use to the pack's record, UnloadAsset
 * takes one back by object, and the last release closes the pack and its dependencies. Instances
 * made from a template hold a use of their own until DestroyGameObject. CleanAllForGc and
 * RemoveGameAsset drop records whatever their count.
 */
#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "ResourceFixture.h"

namespace {

using gs::GameAssetStatus;

class ResourceManagerTest : public ResourceFixture {};

TEST_F(ResourceManagerTest, PathsAreLowerCasedIntoOneRecord) {
    Text(Inner("ui/main"), "Main");
    auto a = RM().LoadAssetSyncAtPath("Ui/Main", std::string("Main"));
    auto b = RM().LoadAssetSyncAtPath("ui/main", std::string("Main"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(RM().GameAssets().size(), 1u);
    // Two spellings lead to one record, and each load still adds its own use.
    EXPECT_EQ(Count("ui/main"), 2);
    EXPECT_EQ(RM().GetGameAsset("ui/main")->mStatus, GameAssetStatus::Ready);
}

TEST_F(ResourceManagerTest, TheWritableCopyWins) {
    // The same path and object name exist in both directories with different bodies, so the text
    // shows which copy was opened.
    Text(Inner("p"), "o", "inner");
    Text(Outer("p"), "o", "outer");
    auto obj = std::dynamic_pointer_cast<gs::TextAsset>(RM().LoadAssetSyncAtPath("p", std::string("o")));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->text(), "outer");
}

// The chain is a to b to c. The second load of a raises only a, because its dependencies were
// already counted when the record was made.
TEST_F(ResourceManagerTest, DependenciesCountOnceAndCloseWithTheLastRelease) {
    Manifest(Inner("resources"), {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}});
    gs::ResourceManager::ResetForTests();  // reads the manifest
    Text(Inner("a"), "A");
    Text(Inner("b"), "B");
    Text(Inner("c"), "C");
    auto first = RM().LoadAssetSyncAtPath("a", std::string("A"));
    auto second = RM().LoadAssetSyncAtPath("a", std::string("A"));
    EXPECT_EQ(Count("a"), 2);
    EXPECT_EQ(Count("b"), 1);
    EXPECT_EQ(Count("c"), 1);
    // Keeps the bundle itself alive past its record, so that isOpen can still be asked after the
    // record is gone.
    auto bundleB = RM().GetGameAsset("b")->mAssetBundle;
    ASSERT_TRUE(bundleB);

    // Brings a from 2 to 1. As a is still in use, b must stay open.
    RM().UnloadAsset(first.get());
    EXPECT_EQ(Count("a"), 1);
    EXPECT_TRUE(RM().GetGameAsset("b"));

    // Brings a to 0, which releases b, which in turn releases c, so no record is left.
    RM().UnloadAsset(second.get());
    EXPECT_TRUE(RM().GameAssets().empty());
    EXPECT_FALSE(bundleB->isOpen());
    EXPECT_TRUE(first->IsDestroyed());  // closed with its loaded objects
}

TEST_F(ResourceManagerTest, ReleasingAnUnknownObjectChangesNothing) {
    Text(Inner("p"), "o");
    RM().LoadAssetSyncAtPath("p", std::string("o"));
    // Carries the same name as the loaded object. Uses are matched by the object itself, so this
    // one and a null pointer leave the count at 1.
    gs::TextAsset stranger("o", "y");
    RM().UnloadAsset(&stranger);
    RM().UnloadAsset(nullptr);
    EXPECT_EQ(Count("p"), 1);
}

TEST_F(ResourceManagerTest, AMissingPackIsLoggedAndForgotten) {
    EXPECT_EQ(RM().LoadAssetSyncAtPath("nope/x", std::string("X")), nullptr);
    EXPECT_EQ(Lines("[ERROR]:missing resource {asset_path : nope/x, asset_name : X}"), 1);
    // The record made for the attempt is removed again, so a failed load leaves no use behind.
    EXPECT_TRUE(RM().GameAssets().empty());
    // An object the pack lacks: nothing, and no line.
    Text(Inner("p"), "o");
    EXPECT_EQ(RM().LoadAssetSyncAtPath("p", std::string("other")), nullptr);
    // Still the one line from the first load, as the console text is not cleared in between.
    EXPECT_EQ(Lines("missing resource"), 1);
}

TEST_F(ResourceManagerTest, NoManifestIsSaidOnceAndLoadsGoOn) {
    // The first access starts the manager, which looks for the manifest then. Later loads do not
    // repeat the message.
    RM();
    EXPECT_EQ(Lines("no pack manifest found"), 1);
    Text(Inner("p"), "o");
    EXPECT_TRUE(RM().LoadAssetSyncAtPath("p", std::string("o")));
    // Without a manifest the dependencies stay unset, which is not the same as an empty list.
    EXPECT_FALSE(RM().GetGameAsset("p")->mDepends);
}

TEST_F(ResourceManagerTest, PngPacksPickTheFirstObjectOfTheName) {
    // Texture and sprite share the name hero, and the order in the pack decides: the texture is
    // listed first, so it is returned. Its bytes are no real image, and the load succeeds without
    // decoding them.
    Pack(Inner("icons/hero.png"), {{gs::PackKind::Texture, "hero", "\x89PNG-not-decoded"},
                                   {gs::PackKind::Sprite, "hero", R"({"texture": "hero", "rect": [0, 0, 4, 4]})"}});
    auto obj = RM().LoadAssetSyncAtPath("icons/hero.png", std::string("hero"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->TypeName(), "Texture2D");
    // A name that is not there records nothing and returns nothing.
    EXPECT_EQ(RM().LoadAssetSyncAtPath("icons/hero.png", std::string("villain")), nullptr);
    EXPECT_FALSE(RM().GetGameAsset("icons/hero.png")->ContainsAsset("villain"));
}

TEST_F(ResourceManagerTest, AnInstanceHoldsOneUse) {
    Pack(Inner("ui/dlg"), {{gs::PackKind::Template, "Dlg", R"({"name": "Dlg", "children": [{"name": "Ok"}]})"}});
    auto prefab = RM().LoadAssetSyncAtPath("ui/dlg", std::string("Dlg"));
    ASSERT_TRUE(prefab);
    EXPECT_EQ(Count("ui/dlg"), 1);
    // The uses go from 1 to 2 with the instance, back to 1 when the prefab is released, and to 0
    // when the instance is destroyed. Until then the instance alone keeps its pack open.
    gs::GameObject* instance = RM().CreateGameObject(prefab);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetName(), "Dlg(Clone)");
    ASSERT_NE(instance->transform()->Find("Ok"), nullptr);
    EXPECT_EQ(Count("ui/dlg"), 2);
    RM().UnloadAsset(prefab.get());
    EXPECT_EQ(Count("ui/dlg"), 1);
    RM().DestroyGameObject(instance);
    EXPECT_TRUE(RM().GameAssets().empty());
    EXPECT_EQ(RM().InstanceCount(), 0u);
}

TEST_F(ResourceManagerTest, DestroyLeavesObjectsItDidNotMake) {
    gs::GameObject* go = gs::World::Main().CreateGameObject("Mine");
    RM().DestroyGameObject(go);
    // Gives a deferred destruction a frame to take effect, so the check below would notice one.
    gs::World::Main().Tick();
    EXPECT_EQ(gs::World::Main().Find("Mine"), go);
}

TEST_F(ResourceManagerTest, CleanAllForGcStartsAfresh) {
    Text(Inner("p"), "o");
    auto obj = RM().LoadAssetSyncAtPath("p", std::string("o"));
    RM().LoadAssetSyncAtPath("p", std::string("o"));
    // The record has two uses at this point, and both are discarded. The next load starts from 1,
    // not 3, and objects handed out before are destroyed.
    RM().CleanAllForGc();
    EXPECT_TRUE(RM().GameAssets().empty());
    EXPECT_TRUE(obj->IsDestroyed());
    RM().LoadAssetSyncAtPath("p", std::string("o"));
    EXPECT_EQ(Count("p"), 1);
}

TEST_F(ResourceManagerTest, PrepareCountsAndKeepsTheFirstDependencies) {
    // Works on the record alone, as no pack x is ever written. The second call raises the count to
    // 2 but its dependency list z is ignored.
    auto a = RM().PrepareGameAsset("x", std::vector<std::string>{"y"});
    RM().PrepareGameAsset("x", std::vector<std::string>{"z"});
    EXPECT_EQ(a->mRefUseCnt, 2);
    ASSERT_TRUE(a->mDepends);
    EXPECT_EQ(*a->mDepends, std::vector<std::string>{"y"});
    // Removes the record despite its two uses. The shared pointer held here keeps it readable, so
    // the changed status can be seen.
    RM().RemoveGameAsset(a);
    EXPECT_EQ(a->mStatus, GameAssetStatus::Decrept);
    EXPECT_EQ(RM().GetGameAsset("x"), nullptr);
}

}  // namespace
