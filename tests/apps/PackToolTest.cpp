#include "PackTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetPack.h"
#include "shell/ScriptCipher.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class PackToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put("version.txt", "7\n");
        Put("scripts/frameworks/luamain.lua", "require 'ui.LoginDlg'\n");
        Put("scripts/ui/LoginDlg.lua", "return {}\n");
        Put("packs/ui/common/pack.json", "{}");
        Put("packs/ui/common/Button.template.json", R"({"name": "Button"})");
        Put("packs/ui/main/pack.json", R"({"depends": ["ui/common"]})");
        Put("packs/ui/main/Main.scene.json", R"({"name": "Main", "objects": []})");
        Put("packs/icons/hero.png/pack.json", "{}");
        Put("packs/icons/hero.png/hero.sprite.json", R"({"texture": "hero", "rect": [0, 0, 2, 2]})");
        Put("packs/icons/hero.png/hero.png", "\x89PNG fake");
    }
    void Put(const std::string& rel, const std::string& bytes) { gs::test::WriteFile(mSrc.path() / rel, bytes); }
    std::string Out(const std::string& rel) const { return (mOut.path() / rel).string(); }

    gs::test::TempDir mSrc, mOut;
};

TEST_F(PackToolTest, BuildsScriptPacksAssetPacksAndTheManifest) {
    auto report = gs::BuildPackage(mSrc.str(), mOut.str());
    EXPECT_EQ(gs::test::ReadFile(Out("resources/version.txt")), "7\n");

    auto script = gs::AssetPack::ReadFile(Out("resources/encrypts/ui/logindlg.txt"), nullptr);
    ASSERT_TRUE(script);
    ASSERT_EQ(script->items().size(), 1u);
    EXPECT_EQ(script->items()[0].name, "LoginDlg.txt");
    EXPECT_EQ(gs::ScriptCipher::Decrypt(script->Data(script->items()[0])), "return {}\n");

    auto png = gs::AssetPack::ReadFile(Out("resources/icons/hero.png"), nullptr);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->items().size(), 2u);
    EXPECT_EQ(png->items()[0].kind, gs::PackKind::Texture);  // the picture before the sprite cut from it
    EXPECT_EQ(png->items()[1].kind, gs::PackKind::Sprite);

    auto manifest = gs::AssetPack::ReadFile(Out("resources/resources"), nullptr);
    ASSERT_TRUE(manifest);
    auto j = nlohmann::json::parse(manifest->Data(manifest->items()[0]));
    EXPECT_EQ(j["packs"]["ui/main"], nlohmann::json::array({"ui/common"}));
    EXPECT_TRUE(j["packs"].contains("encrypts/frameworks/luamain.txt"));
}

// The same bytes again, and the same with the packs made on one thread or
// on many.
TEST_F(PackToolTest, OutputIsDeterministic) {
    for (int i = 0; i < 40; ++i) Put("scripts/many/s" + std::to_string(i) + ".lua", "return " + std::to_string(i) + "\n");
    // An asset pack of a script pack's name: the later one (the asset pack) is kept.
    Put("packs/encrypts/many/s3.txt/pack.json", "{}");
    Put("packs/encrypts/many/s3.txt/note.txt", "asset");
    gs::BuildPackage(mSrc.str(), mOut.str(), 1);
    gs::test::TempDir again;
    gs::BuildPackage(mSrc.str(), again.str(), 8);
    auto tree = [](const fs::path& root) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) files[e.path().lexically_relative(root).generic_string()] = gs::test::ReadFile(e.path());
        return files;
    };
    auto one = tree(mOut.path());
    EXPECT_EQ(one.size(), 47u);  // 42 scripts, 3 more asset packs, the manifest, version.txt
    EXPECT_TRUE(one == tree(again.path()));
    auto kept = gs::AssetPack::ReadFile(Out("resources/encrypts/many/s3.txt"), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->items()[0].name, "note.txt");
}

TEST_F(PackToolTest, BadInputNamesTheFile) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* mention;
    };
    const Case cases[] = {
        {"scripts/broken.lua", "function (", "broken.lua"},
        {"packs/ui/main/Bad.template.json", "{oops", "Bad.template.json"},
        {"packs/ui/main/pack.json", R"({"depends": ["ui/nowhere"]})", "ui/nowhere"},
        {"packs/ui/main/pack.json", R"({"depends": "ui/common"})", "pack.json"},
    };
    for (const auto& c : cases) {
        gs::test::TempDir src, out;
        gs::test::WriteFile(src.path() / c.file, c.bytes);
        if (std::string(c.file).find("packs/ui/main") == 0 && std::string(c.file).find("pack.json") == std::string::npos)
            gs::test::WriteFile(src.path() / "packs/ui/main/pack.json", "{}");
        try {
            gs::BuildPackage(src.str(), out.str());
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const gs::PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(gs::BuildPackage((mSrc.path() / "missing").string(), mOut.str()), gs::PackError);
}

}  // namespace
