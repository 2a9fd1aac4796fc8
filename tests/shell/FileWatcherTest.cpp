// Saved files reported from the kernel's notifications: in-place writes,
// editors' write-and-rename, new directories, each file once per call.
#include "shell/FileWatcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::string>;

TEST(FileWatcherTest, ReportsWrittenAndMovedInFilesOnce) {
    gs::test::TempDir dir;
    gs::test::WriteFile(dir.path() / "a.lua", "1");
    gs::test::WriteFile(dir.path() / "sub/b.lua", "1");
    gs::FileWatcher watcher(dir.path());
    // Files already there when the watcher is built are not changes, so the first call returns
    // nothing.
    EXPECT_EQ(watcher.TakeChanged(), Files{});

    gs::test::WriteFile(dir.path() / "sub/b.lua", "2");
    gs::test::WriteFile(dir.path() / "a.lua", "2");
    gs::test::WriteFile(dir.path() / "a.lua", "3");
    // An editor's save: a temporary file renamed over the original.
    gs::test::WriteFile(dir.path() / ".c.lua.swp", "x");
    gs::test::WriteFile(dir.path() / "tmp", "2");
    fs::rename(dir.path() / "tmp", dir.path() / "sub/b.lua");
    // Names come in the order they were first noticed: sub/b.lua was written first and replaced
    // later by the rename, yet it keeps its first place and appears once, as a.lua does after two
    // writes. The name tmp, renamed away before the call, must not appear.
    EXPECT_EQ(watcher.TakeChanged(), (Files{"sub/b.lua", "a.lua", ".c.lua.swp"}));
    // Taking the changes also clears them.
    EXPECT_EQ(watcher.TakeChanged(), Files{});

    // Reading and deleting are no saves.
    gs::test::ReadFile(dir.path() / "a.lua");
    fs::remove(dir.path() / "a.lua");
    EXPECT_EQ(watcher.TakeChanged(), Files{});
}

TEST(FileWatcherTest, NewDirectoriesAreWatchedAndTheirFilesCount) {
    gs::test::TempDir dir, outside;
    gs::FileWatcher watcher(dir.path());
    gs::test::WriteFile(dir.path() / "new/deep/x.lua", "1");
    gs::test::WriteFile(outside.path() / "moved/y.lua", "1");
    // The file y.lua was written outside the watched tree, so only the arrival of its directory
    // can lead the watcher to it.
    fs::rename(outside.path() / "moved", dir.path() / "moved");
    Files first = watcher.TakeChanged();
    // The order among files found in new directories is left open here, while the later plain
    // writes are compared in order.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (Files{"moved/y.lua", "new/deep/x.lua"}));
    gs::test::WriteFile(dir.path() / "new/deep/x.lua", "2");
    gs::test::WriteFile(dir.path() / "moved/y.lua", "2");
    EXPECT_EQ(watcher.TakeChanged(), (Files{"new/deep/x.lua", "moved/y.lua"}));
}

TEST(FileWatcherTest, AMissingDirectoryIsRefused) {
    gs::test::TempDir dir;
    EXPECT_THROW(gs::FileWatcher(dir.path() / "none"), std::system_error);
    // An existing path that is a regular file is refused like a missing one.
    gs::test::WriteFile(dir.path() / "file", "");
    EXPECT_THROW(gs::FileWatcher(dir.path() / "file"), std::system_error);
}

}  // namespace
