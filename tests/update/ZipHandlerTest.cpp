/*
 * Builds zip archives in a temporary directory, some then edited byte by byte, and checks what
 * ZipHandler extracts, reports and refuses. Tests write pack.zip, run the handler against target,
 * then compare files on disk, progress values or exception text. The handler comes from
 * GetInstance, so its ProcessItems map outlives a test: tests that add entries by hand clear them
 * at the end, while others assert that UnpackAll left the map empty.
 */
#include "update/ZipHandler.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "support/TestSupport.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Kept an aggregate with kind first, so tests can list entries as {Item::File, name, data}.
// WriteZip ignores data for a Dir.
struct Item {
    enum Kind { File, Dir, Link } kind = File;
    std::string name;
    std::string data;  // a link's target for Link
};

// Written with libarchive: deflated entries carry their sizes in a trailing
// data descriptor, as a streaming writer leaves them.
void WriteZip(const fs::path& path, const std::vector<Item>& items, const char* compression = "deflate") {
    archive* w = archive_write_new();
    archive_write_set_format_zip(w);
    // The option addresses the zip module, so the format has to be set first; it must also come
    // before any header is written.
    archive_write_set_options(w, (std::string("zip:compression=") + compression).c_str());
    ASSERT_EQ(archive_write_open_filename(w, path.c_str()), ARCHIVE_OK);
    for (const auto& it : items) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, it.name.c_str());
        archive_entry_set_perm(e, 0644);
        if (it.kind == Item::Dir) {
            archive_entry_set_filetype(e, AE_IFDIR);
        } else if (it.kind == Item::Link) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, it.data.c_str());
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, static_cast<la_int64_t>(it.data.size()));
        }
        ASSERT_EQ(archive_write_header(w, e), ARCHIVE_OK);
        // Only files have a body to write; a link's target already went in through its entry.
        if (it.kind == Item::File) archive_write_data(w, it.data.data(), it.data.size());
        archive_entry_free(e);
    }
    archive_write_close(w);
    archive_write_free(w);
}

// General-purpose flags of each local header, in file order.
std::vector<int> LocalFlags(const std::string& zip) {
    std::vector<int> out;
    // Flags sit at offset 6 of a local header, low byte first. The search looks at raw bytes and
    // does not follow entry lengths, so a payload containing the signature would add a false
    // element.
    for (auto at = zip.find("PK\3\4"); at != std::string::npos && at + 8 <= zip.size(); at = zip.find("PK\3\4", at + 4))
        out.push_back(static_cast<unsigned char>(zip[at + 6]) | static_cast<unsigned char>(zip[at + 7]) << 8);
    return out;
}

// The same length and seed give the same letters on every call, so a test can call this again for
// the expected content instead of keeping a copy.
std::string Text(std::size_t n, char seed) {
    std::mt19937 gen(static_cast<unsigned>(seed));
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>('a' + gen() % 26);
    return s;
}

class ZipHandlerTest : public ::testing::Test {
protected:
    ZipHandler& zh = ZipHandler::GetInstance();
    test::TempDir tmp;
    // Built from tmp, which therefore has to be declared above these paths.
    fs::path zip = tmp.path() / "pack.zip";
    // Two levels below tmp, so climbing one level out of it reaches res/outside and climbing two
    // reaches outside. The fixture does not create it.
    fs::path target = tmp.path() / "res" / "unzip";
    fs::path outside = tmp.path() / "outside";
};

TEST_F(ZipHandlerTest, ExtractsInStoredOrderReportingEachFile) {
    const std::vector<Item> items = {
        {Item::Dir, "a/", ""},
        {Item::File, "a/one.txt", Text(70000, 1)},
        {Item::File, "empty.txt", ""},
        {Item::Dir, "a/b/", ""},
        {Item::File, "c/d/deep.txt", Text(10, 2)},  // its directories have no entries
        {Item::File, "version.txt", "7"},
    };
    WriteZip(zip, items);
    auto flags = LocalFlags(test::ReadFile(zip));
    ASSERT_EQ(flags.size(), 6u);
    // Index 1 is a/one.txt, as a/ comes first. Bit 3 of the flags marks sizes that follow the
    // data.
    ASSERT_TRUE(flags[1] & 0x8) << "the fixture should carry a data descriptor";

    // The old content is longer than the new "7", so a write that failed to truncate would leave a
    // tail behind.
    test::WriteFile(target / "version.txt", "old and longer");
    test::WriteFile(target / "mine.txt", "kept");
    const std::vector<std::string> files = {"a/one.txt", "empty.txt", "c/d/deep.txt", "version.txt"};
    std::vector<double> reports;
    zh.UnpackAll(zip.string(), target.string(), [&](double p) {
        // Files appear in the archive's order, each reported once written.
        std::size_t k = reports.size();
        // Maps the report number to the item index, stepping over the directories at 0 and 3:
        // reports 0, 1, 2, 3 belong to items 1, 2, 4, 5.
        EXPECT_EQ(test::ReadFile(target / files[k]), items[k == 0 ? 1 : k == 1 ? 2 : k == 2 ? 4 : 5].data);
        reports.push_back(p);
    });
    // Directories do not count towards the total: four files make 25 percent each, not six
    // entries.
    EXPECT_EQ(reports, (std::vector<double>{25, 50, 75, 100}));
    EXPECT_TRUE(fs::is_directory(target / "a/b"));
    EXPECT_TRUE(fs::is_regular_file(target / "empty.txt"));
    EXPECT_EQ(fs::file_size(target / "empty.txt"), 0u);
    EXPECT_EQ(test::ReadFile(target / "version.txt"), "7");
    EXPECT_EQ(test::ReadFile(target / "mine.txt"), "kept");
    EXPECT_TRUE(zh.ProcessItems.empty());
    EXPECT_EQ(zh.GetZipFileCount(zip.string()), 4);
}

TEST_F(ZipHandlerTest, StoredEntriesAndNamesBeyondAscii) {
    WriteZip(zip, {{Item::File, "s1.bin", Text(5000, 3)}, {Item::File, "s2.bin", Text(3, 4)}}, "store");
    zh.UnpackAll(zip.string(), target.string(), {});
    EXPECT_EQ(test::ReadFile(target / "s1.bin"), Text(5000, 3));
    EXPECT_EQ(test::ReadFile(target / "s2.bin"), Text(3, 4));

    // Set a UTF-8 flagged name by hand: bit 11 of the local and central flags.
    std::string name = "\xe4\xb8\xad\xe6\x96\x87.txt";
    WriteZip(zip, {{Item::File, name, "zh"}});
    std::string bytes = test::ReadFile(zip);
    for (const char* sig : {"PK\3\4", "PK\1\2"}) {
        auto at = bytes.find(sig);
        ASSERT_NE(at, std::string::npos);
        // Bit 11 is 0x08 in the high byte of the flags. That word starts at offset 6 in a local
        // header and 8 in a central one, hence bytes 7 and 9. One hit per signature is enough, as
        // the archive has a single entry.
        bytes[at + (sig[2] == 3 ? 7 : 9)] |= 0x08;
    }
    test::WriteFile(zip, bytes);
    zh.UnpackAll(zip.string(), target.string(), {});
    EXPECT_EQ(test::ReadFile(target / name), "zh");
}

TEST_F(ZipHandlerTest, PercentagesRoundToTwoDecimalsHalvesToEven) {
    WriteZip(zip, {{Item::File, "1", "a"}, {Item::File, "2", "b"}, {Item::File, "3", "c"}});
    std::vector<double> reports;
    zh.UnpackAll(zip.string(), target.string(), [&](double p) { reports.push_back(p); });
    EXPECT_EQ(reports, (std::vector<double>{33.33, 66.67, 100}));

    // One step of 800 is 0.125 percent. Both 0.125 and 0.375 are exact in binary, so they are true
    // ties: the first goes down to 0.12, the third up to 0.38.
    zh.ProcessItems["k"] = ProcessItem(800);
    EXPECT_EQ(zh.AddOneAndReport("k"), 0.12);  // 0.125
    EXPECT_EQ(zh.AddOneAndReport("k"), 0.25);
    EXPECT_EQ(zh.AddOneAndReport("k"), 0.38);  // 0.375
    // Nothing counted beforehand: done rather than a division by zero.
    zh.ProcessItems["none"] = ProcessItem(0);
    EXPECT_EQ(zh.AddOneAndReport("none"), 100);
    zh.ProcessItems.clear();
}

TEST_F(ZipHandlerTest, SelectsByExactNameOrPrefix) {
    WriteZip(zip, {{Item::File, "a/x.txt", "1"}, {Item::File, "a/y.txt", "2"}, {Item::File, "b/z.txt", "3"}});
    struct Case {
        std::string directName;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"a/x.txt", {"a/x.txt"}, {"a/y.txt", "b/z.txt"}},
        {"b", {"b/z.txt"}, {"a/x.txt", "a/y.txt"}},
        {"*", {"a/x.txt", "a/y.txt", "b/z.txt"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directName);
        fs::remove_all(target);
        // UnpackFiles is called directly here, so the test registers the progress item itself,
        // afresh for each case.
        zh.ProcessItems["sel"] = ProcessItem(3);
        zh.UnpackFiles(zip.string(), target.string(), {}, c.directName, "sel");
        for (const auto& p : c.present) EXPECT_TRUE(fs::exists(target / p)) << p;
        for (const auto& p : c.absent) EXPECT_FALSE(fs::exists(target / p)) << p;
    }
    zh.ProcessItems.clear();
}

// Archives from outside: each fails with an error, and nothing lands outside
// the target directory.
TEST_F(ZipHandlerTest, BadArchivesFailWithoutWritingOutsideTheTarget) {
    const std::string absolute = (tmp.path() / "abs.txt").string();
    WriteZip(zip, {{Item::File, "big.txt", Text(200000, 5)}, {Item::File, "next.txt", "n"}});
    const std::string good = test::ReadFile(zip);
    std::string corrupt = good;
    // This range lies inside the compressed data of big.txt, past its short header, and XOR with a
    // nonzero value changes every byte in it.
    for (std::size_t i = 200; i < 400; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    const std::string central = "PK\1\2";

    struct Case {
        const char* name;
        std::vector<Item> items;  // written when raw is empty
        std::string raw;
        // A fragment that the exception text has to contain.
        const char* message;
    };
    const Case cases[] = {
        {"dot-dot", {{Item::File, "ok.txt", "ok"}, {Item::File, "../outside/evil.txt", "x"}}, "", "\"..\""},
        {"dot-dot inside", {{Item::File, "a/../../outside/evil.txt", "x"}}, "", "\"..\""},
        {"backslash dot-dot", {{Item::File, "a\\..\\..\\outside\\evil.txt", "x"}}, "", "\"..\""},
        {"absolute", {{Item::File, absolute, "x"}}, "", "absolute"},
        {"symlink", {{Item::Link, "link", "../../outside"}, {Item::File, "link/evil.txt", "x"}}, "", "link"},
        {"truncated", {}, good.substr(0, good.size() / 2), "truncated"},
        {"no directory", {}, good.substr(0, good.find(central)), "zip"},
        {"corrupt", {}, corrupt, "zip"},
        {"not a zip", {}, std::string(1000, 'z'), "zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        fs::remove_all(outside);
        // Has to exist and be empty: is_empty throws on a path that does not exist, and any file
        // found later must have come from the extraction.
        fs::create_directories(outside);
        if (c.raw.empty())
            WriteZip(zip, c.items);
        else
            test::WriteFile(zip, c.raw);
        try {
            zh.UnpackAll(zip.string(), target.string(), {});
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Each check covers a different way out: the symlink case would land in outside, the
        // absolute name at its own path, and the dot-dot names in res/outside, one level above
        // target.
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_FALSE(fs::exists(absolute));
        EXPECT_FALSE(fs::exists(tmp.path() / "res" / "outside"));
        // The progress entry has to go on failure too, not just after a full run.
        EXPECT_TRUE(zh.ProcessItems.empty());
    }
    EXPECT_EQ(zh.GetZipFileCount((tmp.path() / "missing.zip").string()), 0);
}

// An archive's directory states each entry's size; the data may say
// otherwise. Extraction holds an entry to its stated size, so a caller that
// checked the sizes knows the most it can write.
TEST_F(ZipHandlerTest, AnEntryStopsAtTheSizeTheDirectoryDeclares) {
    const std::string big(100000, 'x');
    WriteZip(zip, {{Item::File, "big.txt", big}, {Item::File, "after.txt", "a"}});
    auto sizes = [&] {
        std::vector<std::int64_t> out;
        for (const auto& e : zh.GetZipDirectory(zip.string())) out.push_back(e.size);
        return out;
    };
    EXPECT_EQ(sizes(), (std::vector<std::int64_t>{100000, 1}));
    zh.UnpackAll(zip.string(), target.string(), {});
    EXPECT_TRUE(test::ReadFile(target / "big.txt") == big) << "an entry of exactly its size is whole";

    // The first entry's sizes follow in a data descriptor: the local header
    // says nothing, the directory says 10.
    std::string bytes = test::ReadFile(zip);
    ASSERT_TRUE(LocalFlags(bytes)[0] & 0x8);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        // Zip fields are little-endian: 10 is stored as 0A 00 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    // The uncompressed size is at offset 22 of a local header and 24 of a central one. The first
    // match of each signature belongs to big.txt; its compressed size stays as written.
    put32(bytes.find("PK\3\4") + 22, 0);
    put32(bytes.find("PK\1\2") + 24, 10);
    test::WriteFile(zip, bytes);
    EXPECT_EQ(sizes(), (std::vector<std::int64_t>{10, 1}));
    // Otherwise the full big.txt and after.txt from the first extraction would still be there and
    // spoil the checks below.
    fs::remove_all(target);
    try {
        zh.UnpackAll(zip.string(), target.string(), {});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("more bytes than the archive declares"), std::string::npos) << e.what();
    }
    // A partial file may remain, but no longer than the declared 10 bytes. It has to exist, since
    // file_size throws otherwise.
    EXPECT_LE(fs::file_size(target / "big.txt"), 10u);
    // The error ends the whole extraction, so later entries are not written.
    EXPECT_FALSE(fs::exists(target / "after.txt"));
    EXPECT_TRUE(zh.ProcessItems.empty());
}

// A link already standing in the target must not carry files out of it.
TEST_F(ZipHandlerTest, LinksInTheTargetAreNotFollowed) {
    fs::create_directories(target);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, target / "sub");
    test::WriteFile(outside / "victim.txt", "safe");
    fs::create_symlink(outside / "victim.txt", target / "top.txt");

    WriteZip(zip, {{Item::File, "top.txt", "replaced"}});
    zh.UnpackAll(zip.string(), target.string(), {});
    // A link in the place of the file itself is replaced by a regular file, and its old target
    // keeps its content.
    EXPECT_FALSE(fs::is_symlink(target / "top.txt"));
    EXPECT_EQ(test::ReadFile(target / "top.txt"), "replaced");
    EXPECT_EQ(test::ReadFile(outside / "victim.txt"), "safe");

    WriteZip(zip, {{Item::File, "sub/evil.txt", "x"}});
    // A link standing as a parent directory is refused with an error instead of being replaced.
    EXPECT_THROW(zh.UnpackAll(zip.string(), target.string(), {}), std::runtime_error);
    EXPECT_FALSE(fs::exists(outside / "evil.txt"));
}

}  // namespace
}  // namespace gs
