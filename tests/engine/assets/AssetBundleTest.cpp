// Open packs: objects by name, once each; unloading; damaged packs and
// objects; loose files in development targets; the asynchronous forms.
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/EngineTestUtil.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

// PNG signature and an IHDR chunk of a 3 x 2 picture.
std::string TinyPng() {
    // The explicit length of 29 keeps the zero bytes inside the literal; built from the bare
    // pointer, the string would end at the first of them. It counts 8 bytes of signature, 4 of
    // chunk length, 4 of chunk type and 13 of IHDR data, so the width stands at offset 16 and the
    // height at offset 20.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0", 29);
    // Four zeros fill the place of the chunk's checksum, which brings the picture to 33 bytes with
    // no pixel data.
    return b + std::string(4, '\0');
}

class AssetBundleTest : public EngineTest {
protected:
    void TearDown() override {
        // The switch is static and outlives the fixture. Resetting it here also covers a test that
        // a failed ASSERT ended early, so that later tests do not open loose files by accident.
        AssetBundle::SetLooseFilesAllowed(false);
        EngineTest::TearDown();
    }
    // Entries are written in the order given, which the tests rely on for name lookup and for
    // LoadAllAssets. A name used again in the same test replaces the earlier pack.
    std::string Pack(const std::string& name, const std::vector<PackEntry>& entries) {
        auto path = (dir.path() / name).string();
        AssetPack::WriteFile(path, entries);
        return path;
    }
    // One entry for each of six kinds. The name "pic" stands twice, texture before sprite, so that
    // a lookup by name and a load of the whole pack give different results; the sprite in turn
    // refers to its texture by that name.
    std::string Sample() {
        return Pack("sample.pack", {
                                       {PackKind::Text, "readme", "hi"},
                                       {PackKind::Texture, "pic", TinyPng()},
                                       {PackKind::Sprite, "pic", R"({"texture":"pic","rect":[1,0,2,2]})"},
                                       {PackKind::Template, "dlg", R"({"name":"Dlg"})"},
                                       {PackKind::Scene, "Main", R"({"name":"Main","objects":[]})"},
                                       {PackKind::Manifest, "AssetBundleManifest", R"({"packs":{"a":["b"]}})"},
                                   });
    }
    TempDir dir;
};

TEST_F(AssetBundleTest, ObjectsByNameAndInPackOrder) {
    auto bundle = AssetBundle::LoadFromFile(Sample());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetName(), "sample.pack");
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"readme", "pic", "pic", "dlg", "Main", "AssetBundleManifest"}));
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Main"});
    // Nothing has loaded the scene object yet: opening the pack is enough to make its scene known
    // by name.
    EXPECT_TRUE(SceneManager::HasScene("Main"));

    auto text = bundle->LoadAsset("readme");
    // Shared pointers compare by address, so the second load must hand out the very object of the
    // first, not an equal copy.
    EXPECT_EQ(text, bundle->LoadAsset("readme"));
    ASSERT_TRUE(std::dynamic_pointer_cast<TextAsset>(text));
    EXPECT_EQ(std::static_pointer_cast<TextAsset>(text)->text(), "hi");
    EXPECT_EQ(bundle->LoadAsset("nothing"), nullptr);

    auto all = bundle->LoadAllAssets();
    ASSERT_EQ(all.size(), 6u);
    // Loading everything also reuses the object that was already handed out by name.
    EXPECT_EQ(all[0], text);
    std::vector<std::string> types;
    for (const auto& o : all) types.emplace_back(o->TypeName());
    EXPECT_EQ(types, (std::vector<std::string>{"TextAsset", "Texture2D", "Sprite", "GameObject", "SceneAsset",
                                               "AssetBundleManifest"}));
    auto tex = std::dynamic_pointer_cast<Texture2D>(all[1]);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(bundle->LoadAsset("pic"), tex);  // the first of that name
    auto sprite = std::dynamic_pointer_cast<Sprite>(all[2]);
    ASSERT_TRUE(sprite);
    // An address comparison again: the sprite's "pic" must resolve to the texture object of this
    // pack, not to a second decoding of it.
    EXPECT_EQ(sprite->texture(), tex);
    EXPECT_EQ(sprite->rect(), glm::vec4(1, 0, 2, 2));
    auto manifest = std::dynamic_pointer_cast<AssetBundleManifest>(all[5]);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetDirectDependencies("a"), std::vector<std::string>{"b"});
}

TEST_F(AssetBundleTest, UnloadClosesAndOptionallyDestroysLoadedObjects) {
    for (bool destroyObjects : {false, true}) {
        auto bundle = AssetBundle::LoadFromFile(Sample());
        ASSERT_TRUE(bundle);
        // The test keeps its own reference, so the object can still be asked for its state after
        // the pack has let go.
        auto text = bundle->LoadAsset("readme");
        bundle->Unload(destroyObjects);
        // In the first round this asks for destruction after an unload without it, and the text
        // must still be alive afterwards.
        bundle->Unload(true);  // idempotent: a second call changes nothing
        EXPECT_EQ(text->IsDestroyed(), destroyObjects);
        EXPECT_FALSE(bundle->isOpen());
        EXPECT_EQ(bundle->LoadAsset("readme"), nullptr);
        EXPECT_TRUE(bundle->LoadAllAssets().empty());
        // Unloading withdraws the scene name that opening the pack had made known.
        EXPECT_FALSE(SceneManager::HasScene("Main"));
    }
}

TEST_F(AssetBundleTest, PacksThatDoNotOpenGiveNullWithAWarning) {
    TempDir d;
    WriteFile(d.path() / "text.pack", "just text");
    WriteFile(d.path() / "bad.pack", "GSPK\x02\0\0\0\0\0\0\0");
    // The empty name makes the path that of the directory itself, which must fail like a missing
    // file.
    for (const char* name : {"text.pack", "bad.pack", "missing.pack", ""}) {
        // A new capture for each round keeps the count to the one open under test.
        ConsoleCapture console;
        auto path = (d.path() / name).string();
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr) << name;
        ASSERT_EQ(console.errors.size(), 1u) << name;
        EXPECT_NE(console.errors[0].find(path), std::string::npos) << console.errors[0];
    }
}

// Damaged objects inside a sound pack are errors on the console, never
// exceptions out of the loader.
TEST_F(AssetBundleTest, DamagedObjectsAreNullWithAnError) {
    const struct {
        PackKind kind;
        const char* data;
    } cases[] = {
        {PackKind::Template, "{not json"},
        {PackKind::Scene, ""},
        {PackKind::Sprite, "[1, 2]"},
        {PackKind::Sprite, R"({"texture": 5})"},
        {PackKind::Manifest, "nul"},
    };
    for (const auto& c : cases) {
        // The container is well formed, so the open succeeds; the entry's damage shows only when
        // the object is loaded.
        auto bundle = AssetBundle::LoadFromFile(Pack("damaged.pack", {{c.kind, "x", c.data}}));
        ASSERT_TRUE(bundle);
        // The capture starts after the open and is counted before LoadAllAssets, so the single
        // error belongs to LoadAsset.
        ConsoleCapture console;
        std::shared_ptr<Object> obj;
        EXPECT_NO_THROW(obj = bundle->LoadAsset("x")) << c.data;
        EXPECT_EQ(obj, nullptr) << c.data;
        EXPECT_EQ(console.errors.size(), 1u) << c.data;
        // An object that fails to load is left out of the list rather than standing in it as null.
        EXPECT_NO_THROW(EXPECT_TRUE(bundle->LoadAllAssets().empty())) << c.data;
    }
}

TEST_F(AssetBundleTest, LooseFilesServeAsOneObjectPacks) {
    WriteFile(dir.path() / "Lua" / "Frameworks" / "LuaMain.txt", "print('x')");
    Pack("real.pack", {{PackKind::Text, "inner", "from a pack"}});
    // The object takes its name from the file on disk, whatever case was asked for:
    // "lua/frameworks/luamain.txt" gives "LuaMain.txt". The last case is a real pack, which still
    // opens by its index and shows its own entry.
    const struct {
        const char* asked;
        const char* object;
        const char* text;
    } cases[] = {
        {"Lua/Frameworks/LuaMain.txt", "LuaMain.txt", "print('x')"},
        {"lua/frameworks/luamain.txt", "LuaMain.txt", "print('x')"},
        {"LUA/frameworks/LuaMain.TXT", "LuaMain.txt", "print('x')"},
        {"REAL.pack", "inner", "from a pack"},
    };
    AssetBundle::SetLooseFilesAllowed(true);
    for (const auto& c : cases) {
        auto bundle = AssetBundle::LoadFromFile((dir.path() / c.asked).string());
        ASSERT_TRUE(bundle) << c.asked;
        ASSERT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{c.object}) << c.asked;
        auto text = std::dynamic_pointer_cast<TextAsset>(bundle->LoadAsset(c.object));
        ASSERT_TRUE(text) << c.asked;
        EXPECT_EQ(text->text(), c.text);
    }
    ConsoleCapture console;
    EXPECT_EQ(AssetBundle::LoadFromFile((dir.path() / "lua/missing.txt").string()), nullptr);
    // The path matches a directory that exists, apart from case; it is refused with one error, as
    // the missing file is.
    EXPECT_EQ(AssetBundle::LoadFromFile((dir.path() / "lua/frameworks").string()), nullptr);
    EXPECT_EQ(console.errors.size(), 2u);

    // The path below has the exact case and the file exists, so the switch alone decides that it
    // no longer opens.
    AssetBundle::SetLooseFilesAllowed(false);
    EXPECT_EQ(AssetBundle::LoadFromFile((dir.path() / "Lua/Frameworks/LuaMain.txt").string()), nullptr);
}

TEST_F(AssetBundleTest, AsyncOpenAndLoadCompleteInALaterFrame) {
    auto open = AssetBundle::LoadFromFileAsync(Sample());
    EXPECT_FALSE(open->IsDone());
    EXPECT_LT(open->Progress(), 1.0f);
    W().Tick();
    ASSERT_TRUE(open->IsDone());
    EXPECT_EQ(open->Progress(), 1.0f);
    auto bundle = open->assetBundle();
    ASSERT_TRUE(bundle);

    auto one = bundle->LoadAssetAsync("readme");
    auto all = bundle->LoadAllAssetsAsync();
    // Three requests are pending at once, one of them for an unknown name; a single Tick must
    // complete them all.
    auto none = bundle->LoadAssetAsync("nothing");
    EXPECT_FALSE(one->IsDone());
    // The result may be read early and is null until the request is done.
    EXPECT_EQ(one->asset(), nullptr);
    W().Tick();
    ASSERT_TRUE(one->IsDone() && all->IsDone() && none->IsDone());
    // Both forms share one object: the later direct load returns what the request produced.
    EXPECT_EQ(one->asset(), bundle->LoadAsset("readme"));
    EXPECT_EQ(all->allAssets().size(), 6u);
    EXPECT_EQ(none->asset(), nullptr);

    // A load asked of a pack unloaded before the next frame completes empty.
    auto late = bundle->LoadAssetAsync("readme");
    bundle->Unload(false);
    W().Tick();
    EXPECT_TRUE(late->IsDone());
    EXPECT_EQ(late->asset(), nullptr);

    // The capture begins before the request, so the error is counted whether it is written at the
    // call or during the Tick.
    ConsoleCapture console;
    auto missing = AssetBundle::LoadFromFileAsync((dir.path() / "missing.pack").string());
    W().Tick();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->assetBundle(), nullptr);
    EXPECT_EQ(console.errors.size(), 1u);
}

}  // namespace
}  // namespace gs::test
