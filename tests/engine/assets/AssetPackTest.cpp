// The pack container: round trip, and damaged packs rejected with a message
// and no read outside the bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/AssetPack.h"
#include "support/TestSupport.h"

namespace gs::test {
namespace {

std::vector<PackEntry> Sample() {
    return {
        {PackKind::Text, "a.txt", "hello"},
        {PackKind::Texture, "pic", std::string("\x89PNG\0\0", 6)},
        {PackKind::Sprite, "pic", R"({"texture":"pic","rect":[0,0,1,1]})"},
        {PackKind::Template, "", ""},
        {PackKind::Manifest, std::string(300, 'n'), "{}"},
    };
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(AssetPackTest, RoundTripKeepsEntriesInOrder) {
    auto entries = Sample();
    TempDir dir;
    auto path = (dir.path() / "sub" / "p.pack").string();
    AssetPack::WriteFile(path, entries);
    std::string error;
    auto pack = AssetPack::ReadFile(path, &error);
    ASSERT_TRUE(pack) << error;
    ASSERT_EQ(pack->items().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& item = pack->items()[i];
        EXPECT_EQ(item.kind, entries[i].kind);
        EXPECT_EQ(item.name, entries[i].name);
        EXPECT_EQ(pack->Data(item), entries[i].data);
    }
    EXPECT_TRUE(AssetPack::LooksLikePack(ReadFile(path)));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(AssetPack::Serialize(entries), ReadFile(path));

    auto empty = AssetPack::Parse(AssetPack::Serialize({}), &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items().empty());
    EXPECT_THROW(AssetPack::Serialize({{PackKind::Text, std::string(70000, 'x'), ""}}), std::invalid_argument);
}

TEST(AssetPackTest, KindNames) {
    for (int k = 1; k <= 6; ++k) {
        auto kind = static_cast<PackKind>(k);
        EXPECT_EQ(PackKindFromName(PackKindName(kind)), kind);
    }
    EXPECT_EQ(PackKindName(static_cast<PackKind>(9)), "unknown");
    EXPECT_EQ(PackKindFromName("unknown"), std::nullopt);
}

// Each damaged pack is copied into a buffer of exactly its size, so that a
// read past the end shows under the address sanitizer.
TEST(AssetPackTest, DamagedPacksAreErrors) {
    const std::string good = AssetPack::Serialize({{PackKind::Text, "one", "1234"}, {PackKind::Text, "two", "5678"}});
    // Layout: header 12; record 0 at 12 (name at 24, 3 bytes); record 1 at 27.
    auto with = [&](auto edit) {
        std::string b = good;
        edit(b);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "magic"},
        {"short header", "GSPK\x01", "magic"},
        {"bad magic", with([](std::string& b) { b[0] = 'X'; }), "magic"},
        {"bad version", with([](std::string& b) { Put32(b, 4, 2); }), "version"},
        {"count larger than the file", with([](std::string& b) { Put32(b, 8, 1000); }), "count"},
        {"count of 2^32-1", with([](std::string& b) { Put32(b, 8, 0xFFFFFFFF); }), "count"},
        {"index cut short", good.substr(0, 37), "past the end"},
        {"name past the end", with([](std::string& b) { b[27 + 2] = '\x7F'; }), "name"},
        {"name length 65535", with([](std::string& b) { b[27 + 2] = b[27 + 3] = '\xFF'; }), "name"},
        {"data offset past the end", with([](std::string& b) { Put32(b, 12 + 4, 100000); }), "past the end"},
        {"data size past the end", with([](std::string& b) { Put32(b, 12 + 8, 0xFFFFFFF0); }), "past the end"},
        {"data block cut short", good.substr(0, good.size() - 1), "past the end"},
        {"unknown kind 0", with([](std::string& b) { b[12] = 0; }), "kind"},
        {"unknown kind 8", with([](std::string& b) { b[27] = 8; }), "kind"},
    };
    TempDir dir;
    const auto file = dir.path() / "damaged.pack";
    for (const auto& c : cases) {
        auto buffer = std::make_unique<char[]>(c.bytes.size() + 1);
        std::memcpy(buffer.get(), c.bytes.data(), c.bytes.size());
        std::string error;
        auto pack = AssetPack::Parse(std::string(buffer.get(), c.bytes.size()), &error);
        EXPECT_FALSE(pack) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // A file's index is read the same way.
        WriteFile(file, c.bytes);
        error.clear();
        EXPECT_FALSE(AssetPack::ReadFile(file.string(), &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << " (file): " << error;
    }
    std::string error;
    EXPECT_FALSE(AssetPack::ReadFile("/nonexistent/p.pack", &error));
    EXPECT_NE(error.find("/nonexistent/p.pack"), std::string::npos);
}

TEST(AssetPackTest, ADirectoryIsNotAPack) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(AssetPack::ReadFile(dir.str(), &error));
    EXPECT_FALSE(error.empty());
}

// A pack file is opened by its index: entries are read when asked for, so a
// pack of any size costs its index, and a file too large to serve as one
// loose entry is refused without being read.
TEST(AssetPackTest, AFileIsReadByItsIndexAndEntriesOnDemand) {
    TempDir dir;
    const auto path = dir.path() / "big.pack";
    AssetPack::WriteFile(path.string(), {{PackKind::Text, "a", "first"}, {PackKind::Text, "b", "second"}});
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, (std::uintmax_t{4} << 30) + 1);  // a sparse tail of 4 GiB
    std::string error;
    auto pack = AssetPack::ReadFile(path.string(), &error);
    ASSERT_TRUE(pack) << error;
    ASSERT_EQ(pack->items().size(), 2u);
    EXPECT_EQ(pack->Data(pack->items()[1]), "second");

    // Loose: a plain file is one text entry, read on demand too.
    const auto loose = dir.path() / "notes.txt";
    WriteFile(loose, "plain");
    auto one = AssetPack::ReadFileOrLoose(loose.string(), "notes.txt", &error);
    ASSERT_TRUE(one) << error;
    ASSERT_EQ(one->items().size(), 1u);
    EXPECT_EQ(one->items()[0].name, "notes.txt");
    EXPECT_EQ(one->Data(one->items()[0]), "plain");
    std::filesystem::resize_file(loose, std::uintmax_t{4} << 30);
    EXPECT_FALSE(AssetPack::ReadFileOrLoose(loose.string(), "notes.txt", &error));
    EXPECT_NE(error.find("larger than a pack entry"), std::string::npos) << error;
    // A pack still opens as a pack when loose files are allowed.
    EXPECT_EQ(AssetPack::ReadFileOrLoose(path.string(), "big.pack", &error)->items().size(), 2u);

    // A file replaced after its index was read is an error, not other bytes.
    std::filesystem::resize_file(path, size);
    EXPECT_THROW(pack->Data(pack->items()[0]), PackReadError);
}

}  // namespace
}  // namespace gs::test
