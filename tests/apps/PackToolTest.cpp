/*
 * Builds packages from small source trees in temporary directories and checks what comes out. The
 * fixture lays down a valid tree before each test. The tests read the resulting packs back,
 * compare whole output trees byte for byte, or spoil a tree in one way and check that the
 * PackError names what was wrong.
 */
#include "PackTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    // Later tests count on this tree: two scripts, three asset packs and a version file, with
    // ui/main depending on ui/common. The pack icons/hero.png is a directory despite its name, and
    // holds a file of the same name.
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
        // The hex escape ends at P, which is not a hex digit. The bytes are no real picture, and
        // the build accepts them all the same.
        Put("packs/icons/hero.png/hero.png", "\x89PNG fake");
    }
    void Put(const std::string& rel, const std::string& bytes) { gs::test::WriteFile(mSrc.path() / rel, bytes); }
    std::string Out(const std::string& rel) const { return (mOut.path() / rel).string(); }

    gs::test::TempDir mSrc, mOut;
};

TEST_F(PackToolTest, BuildsScriptPacksAssetPacksAndTheManifest) {
    auto report = gs::BuildPackage(mSrc.str(), mOut.str());
    EXPECT_EQ(gs::test::ReadFile(Out("resources/version.txt")), "7\n");

    // A script gets a pack of its own under encrypts. The pack's path is in lower case with .txt
    // for .lua, while the item inside keeps its capitals.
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
    // The manifest is itself a pack whose first item is JSON. Its "packs" object maps a pack's
    // path to the list of packs it depends on, and script packs are entered there as well.
    auto j = nlohmann::json::parse(manifest->Data(manifest->items()[0]));
    EXPECT_EQ(j["packs"]["ui/main"], nlohmann::json::array({"ui/common"}));
    EXPECT_TRUE(j["packs"].contains("encrypts/frameworks/luamain.txt"));
}

// The same bytes again, and the same with the packs made on one thread or
// on many.
TEST_F(PackToolTest, OutputIsDeterministic) {
    // Forty extra scripts give eight threads enough work to finish in varying order, which would
    // show if the output depended on that order.
    for (int i = 0; i < 40; ++i) Put("scripts/many/s" + std::to_string(i) + ".lua", "return " + std::to_string(i) + "\n");
    gs::BuildPackage(mSrc.str(), mOut.str(), 1);
    gs::test::TempDir again;
    gs::BuildPackage(mSrc.str(), again.str(), 8);
    // Keys are paths relative to the root, so trees in different directories can be compared by
    // name and content. The map sorts them, as directory iteration has no fixed order.
    auto tree = [](const fs::path& root) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) files[e.path().lexically_relative(root).generic_string()] = gs::test::ReadFile(e.path());
        return files;
    };
    auto one = tree(mOut.path());
    EXPECT_EQ(one.size(), 47u);  // 42 scripts, 3 asset packs, the manifest, version.txt
    // Compared inside EXPECT_TRUE so that a failure does not print the bytes of every pack.
    EXPECT_TRUE(one == tree(again.path()));
}

TEST_F(PackToolTest, BadInputNamesTheFile) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* mention;
    };
    // In order: a script that does not parse, a template that is not JSON, a dependency on a pack
    // that is not there, and a depends that is a string instead of a list. The third must name the
    // missing pack, the others the file.
    const Case cases[] = {
        {"scripts/broken.lua", "function (", "broken.lua"},
        {"packs/ui/main/Bad.template.json", "{oops", "Bad.template.json"},
        {"packs/ui/main/pack.json", R"({"depends": ["ui/nowhere"]})", "ui/nowhere"},
        {"packs/ui/main/pack.json", R"({"depends": "ui/common"})", "pack.json"},
    };
    for (const auto& c : cases) {
        gs::test::TempDir src, out;
        gs::test::WriteFile(src.path() / c.file, c.bytes);
        // Bad.template.json needs a pack.json beside it to belong to a pack. The cases that are
        // themselves a pack.json are left out, or their content would be overwritten with an empty
        // object.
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

// Trees that would pack something outside themselves, or two sources into
// one pack, are refused with the files named; nothing is followed.
TEST_F(PackToolTest, LinksAndCollidingPathsAreRefused) {
    gs::test::TempDir outside;
    // This text is the marker searched for in the output at the end of the test; finding it there
    // means that a link was followed.
    gs::test::WriteFile(outside.path() / "secret.txt", "not for the package");
    gs::test::WriteFile(outside.path() / "lib/x.lua", "return 1\n");
    using Setup = std::function<void(const fs::path&)>;
    // setup spoils a copy of the fixture's tree, so a case can clash with what is already there:
    // packs/UI/Main, for one, collides with packs/ui/main. The error must contain every string in
    // mentions.
    const struct {
        const char* what;
        Setup setup;
        std::vector<std::string> mentions;
    } cases[] = {
        {"a file link in a pack",
         [&](const fs::path& src) {
             gs::test::WriteFile(src / "packs/common/c/pack.json", "{}");
             fs::create_symlink(outside.path() / "secret.txt", src / "packs/common/c/leak.txt");
         },
         {"leak.txt", "symbolic link"}},
        {"a script link", [&](const fs::path& src) { fs::create_symlink(outside.path() / "lib/x.lua", src / "scripts/x.lua"); },
         {"scripts/x.lua", "symbolic link"}},
        {"a directory link", [&](const fs::path& src) { fs::create_directory_symlink(outside.path() / "lib", src / "scripts/lib"); },
         {"scripts/lib", "symbolic link"}},
        {"a dangling version link", [&](const fs::path& src) {
             // The regular file has to go first, because create_symlink fails on a path that
             // exists. The target is missing, so a test that follows links would report no file
             // here instead of a link.
             fs::remove(src / "version.txt");
             fs::create_symlink(outside.path() / "gone", src / "version.txt");
         },
         {"version.txt", "symbolic link"}},
        {"a pack where the manifest goes",
         [&](const fs::path& src) { gs::test::WriteFile(src / "packs/Resources/pack.json", "{}"); },
         {"packs/Resources/pack.json", "the manifest", "'resources'"}},
        {"scripts differing by case",
         [&](const fs::path& src) {
             // Both names become encrypts/t/beh.txt in lower case. The case needs a file system
             // that tells capitals apart, since otherwise the second write replaces the first.
             gs::test::WriteFile(src / "scripts/t/BEH.lua", "return 1\n");
             gs::test::WriteFile(src / "scripts/t/beh.lua", "return 2\n");
         },
         {"scripts/t/BEH.lua", "scripts/t/beh.lua", "encrypts/t/beh.txt"}},
        {"packs differing by case",
         [&](const fs::path& src) { gs::test::WriteFile(src / "packs/UI/Main/pack.json", "{}"); },
         {"packs/UI/Main/pack.json", "packs/ui/main/pack.json", "'ui/main'"}},
        {"a pack inside another",
         [&](const fs::path& src) { gs::test::WriteFile(src / "packs/ui/pack.json", "{}"); },
         {"packs/ui/pack.json", "cannot nest"}},
        {"JSON nested too deep",
         [&](const fs::path& src) {
             // The brackets balance, so this is well-formed JSON and depth is the only reason to
             // refuse it. 200000 levels are enough to threaten the stack of a reader that recurses
             // once per level.
             gs::test::WriteFile(src / "packs/ui/main/Deep.template.json", std::string(200000, '[') + std::string(200000, ']'));
         },
         {"Deep.template.json", "deeper than"}},
    };
    for (const auto& c : cases) {
        gs::test::TempDir src, out;
        // Each case works on its own copy, so its damage reaches neither the next case nor mSrc.
        fs::copy(mSrc.path(), src.path(), fs::copy_options::recursive);
        c.setup(src.path());
        try {
            gs::BuildPackage(src.str(), out.str());
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const gs::PackError& e) {
            for (const auto& m : c.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << c.what << ": " << e.what();
        }
        // A build may have written some files before it threw, so the output is searched after a
        // refusal too.
        for (const auto& e : fs::recursive_directory_iterator(out.path())) {
            if (!e.is_regular_file()) continue;
            EXPECT_EQ(gs::test::ReadFile(e.path()).find("not for the package"), std::string::npos) << c.what;
        }
    }
}

}  // namespace
