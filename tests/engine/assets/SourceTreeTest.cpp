// A game's source tree mounted as the package's resources: the packs, the
// manifest, the scripts and the version file made from the tree as they are
// on disk, through the engine's own pack and text reads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/EngineTestUtil.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SourceTree.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextRequest.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

class SourceTreeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Put("version.txt", "<root/>");
        Put("scripts/ui/LoginDlg.lua", "return {}");
        Put("packs/UI/Main/pack.json", R"({"depends": ["UI/Common"]})");
        Put("packs/UI/Main/Main.template.json", R"({"name": "Main"})");
        Put("packs/UI/Main/notes.txt", "text");
        Put("packs/ui/common/pack.json", "{}");
        Put("packs/sounds/Click.ogg", "OggS");
        AssetBundle::SetLooseFilesAllowed(true);
        SourceTree::Mount(At(), src.str());
    }
    void TearDown() override {
        SourceTree::Mount("", "");
        AssetBundle::SetLooseFilesAllowed(false);
        EngineTest::TearDown();
    }
    void Put(const std::string& rel, const std::string& bytes) { WriteFile(src.path() / rel, bytes); }
    std::string At() const { return (pkg.path() / "resources").string(); }
    std::string In(const std::string& rel) const { return At() + "/" + rel; }

    TempDir src, pkg;
};

TEST_F(SourceTreeTest, PacksScriptsManifestAndVersionComeFromTheTree) {
    // A pack directory becomes the pack the pack tool makes; lookups ignore case.
    auto main = AssetBundle::LoadFromFile(In("ui/main"));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetAllAssetNames(), (std::vector<std::string>{"Main", "notes.txt"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<Prefab>(main->LoadAsset("Main")));

    // A script: one text object named like the packed one, the plain source.
    auto script = AssetBundle::LoadFromFile(In("scripts/ui/logindlg.txt"));
    ASSERT_TRUE(script);
    auto text = std::dynamic_pointer_cast<TextAsset>(script->LoadAsset("LoginDlg.txt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "return {}");

    // A loose file stands for itself.
    auto click = AssetBundle::LoadFromFile(In("sounds/click.ogg"));
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->LoadAsset("Click.ogg"));

    auto manifestPack = AssetBundle::LoadFromFile(In("resources"));
    ASSERT_TRUE(manifestPack);
    auto manifest = std::dynamic_pointer_cast<AssetBundleManifest>(manifestPack->LoadAsset("AssetBundleManifest"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("ui/main"), (std::vector<std::string>{"ui/common"}));

    auto version = TextRequest::Get("file://" + In("version.txt"));
    W().Tick();
    EXPECT_EQ(version->error(), "");
    EXPECT_EQ(version->text(), "<root/>");
}

TEST_F(SourceTreeTest, EditsAreSeenAtTheNextOpen) {
    Put("scripts/ui/LoginDlg.lua", "return {edited = true}");
    Put("packs/UI/Main/Extra.template.json", R"({"name": "Extra"})");
    auto script = AssetBundle::LoadFromFile(In("scripts/ui/LoginDlg.txt"));
    ASSERT_TRUE(script);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(script->LoadAsset("LoginDlg.txt"))->text(), "return {edited = true}");
    EXPECT_TRUE(AssetBundle::LoadFromFile(In("ui/main"))->LoadAsset("Extra"));
}

TEST_F(SourceTreeTest, WhatTheTreeLacksOrCannotReadIsNoPack) {
    Put("packs/ui/broken/pack.json", "{}");
    Put("packs/ui/broken/Bad.template.json", "{not json");
    const struct {
        std::string path;
        std::string warning;
    } cases[] = {
        {In("ui/missing"), "nothing at"},
        {In("scripts/no/such.txt"), "no script"},
        {In("scripts/../../etc/passwd.txt"), "no script"},
        {In("ui/broken"), "Bad.template.json: invalid JSON"},
    };
    for (const auto& c : cases) {
        ConsoleCapture console;
        EXPECT_FALSE(AssetBundle::LoadFromFile(c.path)) << c.path;
        ASSERT_EQ(console.errors.size(), 1u) << c.path;
        EXPECT_NE(console.errors[0].find(c.warning), std::string::npos) << console.errors[0];
    }
    // Outside the mount point the package's own files are read as usual.
    EXPECT_FALSE(SourceTree::Covers(At()));
    EXPECT_FALSE(SourceTree::Covers(pkg.str() + "/resourcesX/a"));
    EXPECT_EQ(SourceTree::Describe(In("scripts/a/b.txt")), "the plain script " + src.str() + "/scripts/a/b.lua");
}

}  // namespace
}  // namespace gs::test
