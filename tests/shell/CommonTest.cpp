/*
 * Checks the path, hashing and file-moving helpers. The path tests work on plain strings and never
 * touch the disk; they set the application directories first, because the roots are derived from
 * that global state. The file tests build small trees in a temporary directory and look at what is
 * left after the call.
 */
#include "shell/Common.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using gs::Common;

// One slash is removed from the end of the first part and one from the start of the second, then a
// single slash joins them. So a// and b give a//b: one slash dropped, one kept, one added. An
// absent second part returns the trimmed first part, while an empty one still gets the joining
// slash.
TEST(CommonTest, PathCombineDropsOneSlashEachSide) {
    struct Case {
        const char* a;
        std::optional<std::string_view> b;
        const char* want;
    };
    const Case cases[] = {
        {"a/", "/b", "a/b"},   {"a//", "b", "a//b"}, {"a/", std::nullopt, "a"}, {"a", "", "a/"},
        {"a", "//b", "a//b"},  {"", "b", "/b"},      {"file:///", "/x/y", "file:///x/y"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::PathCombine(c.a, c.b), c.want) << c.a;
}

// Each backslash becomes one slash and runs are not collapsed, so a doubled backslash leaves a
// doubled slash.
TEST(CommonTest, PathFormatReplacesBackslashes) { EXPECT_EQ(Common::PathFormat("a\\b\\\\c/d"), "a/b//c/d"); }

TEST(CommonTest, RootsComeFromTheApplicationDirectories) {
    gs::Application::SetAssetsDir("/pkg/assets");
    gs::Application::SetPersistentDataDir("/data/x");
    EXPECT_EQ(Common::GetAssetsInnerPath(true, true), "/pkg/assets/resources");
    EXPECT_EQ(Common::GetAssetsOutterPath(true, false), "/data/x/resources");
    EXPECT_EQ(Common::GetAssetsOutterPath(true, true), "file:///data/x/resources");
    EXPECT_EQ(Common::GetAssetsOutterPath(false, true), "file:///data/x/resources");
}

// The order decides which copy wins: with AllAsset the writable directory comes before the
// packaged one. OnlyInner and OnlyOutter reduce the list to one entry, and the last flag adds the
// URL prefix to the writable path alone.
TEST(CommonTest, ResourcesAreReadFromTheWritableCopyFirst) {
    gs::Application::SetAssetsDir("/pkg");
    gs::Application::SetPersistentDataDir("/data/x");
    using V = std::vector<std::string>;
    EXPECT_EQ(Common::ResourceReadOrder("version.txt", gs::LoadUpdateAssetType::AllAsset, false),
              (V{"/data/x/resources/version.txt", "/pkg/resources/version.txt"}));
    EXPECT_EQ(Common::ResourceReadOrder("version.txt", gs::LoadUpdateAssetType::AllAsset, true),
              (V{"file:///data/x/resources/version.txt", "/pkg/resources/version.txt"}));
    EXPECT_EQ(Common::ResourceReadOrder("v", gs::LoadUpdateAssetType::OnlyInner, true), (V{"/pkg/resources/v"}));
    EXPECT_EQ(Common::ResourceReadOrder("v", gs::LoadUpdateAssetType::OnlyOutter, false), (V{"/data/x/resources/v"}));
}

TEST(CommonTest, Md5IsLowerHex) {
    EXPECT_EQ(Common::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Common::GetMD5("hello"), "5d41402abc4b2a76b9719d911017c592");
    // Bytes outside printable text must still give 32 digits, which requires a leading zero for
    // byte values below 16.
    std::string h = Common::GetMD5("\x01\x02 any bytes");
    ASSERT_EQ(h.size(), 32u);
    EXPECT_EQ(h.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// The last path part is taken as a file name, so x and x/y are created but z.txt is not.
TEST(CommonTest, CreateDirRecursiveMakesTheFilesDirectoryOnly) {
    gs::test::TempDir tmp;
    Common::CreateDirRecursive(tmp.str() + "/x/y/z.txt");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "x/y"));
    EXPECT_FALSE(fs::exists(tmp.path() / "x/y/z.txt"));
}

// Moving onto an existing directory merges: f.txt is replaced, g.txt exists only in the target and
// stays, and deep/er is created on the way. The source tree is gone afterwards.
TEST(CommonTest, OverWriteMoveMergesADirectory) {
    gs::test::TempDir tmp;
    auto src = tmp.path() / "src";
    auto dst = tmp.path() / "dst";
    gs::test::WriteFile(src / "sub/f.txt", "new f");
    gs::test::WriteFile(src / "deep/er/h.txt", "h");
    gs::test::WriteFile(dst / "sub/f.txt", "old f");
    gs::test::WriteFile(dst / "sub/g.txt", "g");

    Common::OverWriteMove(src.string(), dst.string());

    EXPECT_EQ(gs::test::ReadFile(dst / "sub/f.txt"), "new f");
    EXPECT_EQ(gs::test::ReadFile(dst / "sub/g.txt"), "g");
    EXPECT_EQ(gs::test::ReadFile(dst / "deep/er/h.txt"), "h");
    EXPECT_FALSE(fs::exists(src));
}

// A single file replaces the target and disappears from its old place. A missing or absent source
// is a no-op, so the target must still hold the content from the first move.
TEST(CommonTest, OverWriteMoveOfAFileAndOfNothing) {
    gs::test::TempDir tmp;
    gs::test::WriteFile(tmp.path() / "a.txt", "a");
    gs::test::WriteFile(tmp.path() / "out/b.txt", "old");
    Common::OverWriteMove((tmp.path() / "a.txt").string(), (tmp.path() / "out/b.txt").string());
    EXPECT_EQ(gs::test::ReadFile(tmp.path() / "out/b.txt"), "a");
    EXPECT_FALSE(fs::exists(tmp.path() / "a.txt"));

    Common::OverWriteMove((tmp.path() / "missing").string(), (tmp.path() / "out/b.txt").string());
    Common::OverWriteMove(std::nullopt, (tmp.path() / "out/b.txt").string());
    EXPECT_EQ(gs::test::ReadFile(tmp.path() / "out/b.txt"), "a");
}
