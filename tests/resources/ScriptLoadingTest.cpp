/*
 * Checks how script source is found and deciphered, both by module name and by path.
 * LuaAssetCustomLoader turns a dotted module name into a pack under encrypts, while LoadLuaScript
 * takes a path as given and also reports the object's name. The profile set in SetUp selects
 * enciphered scripts, and the last test switches it to show when plain ones are read. Scripts are
 * stored as text assets, so the pack helpers of the resource fixture serve here too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceFixture.h"
#include "shell/ScriptCipher.h"

namespace {

class ScriptLoadingTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        gs::BuildSettings::Set("target.profile", "android");  // enciphered scripts
    }
    // Enciphers the source before packing it, so a test that gets its own text back has gone
    // through deciphering as well.
    void Script(const std::string& packRel, const std::string& object, const std::string& source) {
        Text(Inner(packRel), object, gs::ScriptCipher::Encrypt(source));
    }
};

TEST_F(ScriptLoadingTest, ModuleNamesMapToEncryptedPacks) {
    // The module a.b becomes the pack encrypts/a/b.txt, and the object inside is named after the
    // last part, b.txt.
    Script("encrypts/a/b.txt", "b.txt", "return 'ab'");
    auto bytes = RM().LuaAssetCustomLoader("a.b");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "return 'ab'");
    EXPECT_TRUE(RM().GameAssets().empty());  // the pack was closed again
}

TEST_F(ScriptLoadingTest, ObjectNamesKeepTheirCase) {
    // The pack path is lower case but the object is not. Lower-casing the whole name would open
    // the pack and then miss LoginDlg.txt inside it.
    Script("encrypts/ui/logindlg.txt", "LoginDlg.txt", "return 1");
    EXPECT_TRUE(RM().LuaAssetCustomLoader("ui.LoginDlg"));
    std::string name;
    EXPECT_EQ(RM().LoadLuaScript("ui/LoginDlg.txt", name), "return 1");
    EXPECT_EQ(name, "LoginDlg.txt");
}

TEST_F(ScriptLoadingTest, LoadLuaScriptUsesThePathAsItIs) {
    Script("encrypts/frameworks/ui/login.txt", "login.txt", "return 'login'");
    // Starts with a leftover value to show that the output name is written on success and cleared
    // on failure.
    std::string name = "stale";
    EXPECT_EQ(RM().LoadLuaScript("frameworks/ui/login.txt", name), "return 'login'");
    EXPECT_EQ(name, "login.txt");
    // Dots are not turned into slashes here, so the module form finds no pack and gives an empty
    // string.
    EXPECT_EQ(RM().LoadLuaScript("frameworks.ui.login", name), "");
    EXPECT_EQ(name, "");
}

TEST_F(ScriptLoadingTest, AMissingScriptIsNothing) {
    // A missing script is an empty result, not an exception, but it is still logged with the path
    // the module name was mapped to.
    EXPECT_FALSE(RM().LuaAssetCustomLoader("no.such"));
    EXPECT_EQ(Lines("missing resource {asset_path : encrypts/no/such.txt, asset_name : such.txt}"), 1);
}

TEST_F(ScriptLoadingTest, AScriptThatDoesNotDecipherRaises) {
    // Written with Text, not Script, so the content reaches the decipher step as it stands.
    Text(Inner("encrypts/bad.txt"), "bad.txt", "!!not base64!!");
    EXPECT_THROW(RM().LuaAssetCustomLoader("bad"), gs::CipherError);
}

TEST_F(ScriptLoadingTest, PlainScriptsOnlyInTheEditorBeforeTheFirstUpdate) {
    Text(Inner("scripts/m.txt"), "m.txt", "return 'plain'");
    Script("encrypts/m.txt", "m.txt", "return 'enciphered'");
    // Clears whatever the managers have put there, because files in this directory decide which
    // scripts the editor reads.
    std::filesystem::remove_all(mTmp.path() / "data/resources");

    gs::BuildSettings::Set("target.profile", "editor");
    EXPECT_EQ(RM().LuaAssetCustomLoader("m").value_or(""), "return 'plain'");

    // The log alone does not count; once the hot update has put files there,
    // the editor reads packs.
    gs::test::WriteFile(mTmp.path() / "data/resources/game.log", "log");
    EXPECT_EQ(RM().LuaAssetCustomLoader("m").value_or(""), "return 'plain'");
    // Any file here besides the log marks the update as done; this one is enough to switch the
    // editor over to packs.
    gs::test::WriteFile(mTmp.path() / "data/resources/version.txt", "2");
    EXPECT_EQ(RM().LuaAssetCustomLoader("m").value_or(""), "return 'enciphered'");

    // A device build never reads plain scripts.
    std::filesystem::remove_all(mTmp.path() / "data/resources");
    gs::BuildSettings::Set("target.profile", "android");
    EXPECT_EQ(RM().LuaAssetCustomLoader("m").value_or(""), "return 'enciphered'");
}

}  // namespace
