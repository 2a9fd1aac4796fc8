#pragma once
// The asset pack container. Little-endian:
//
//   offset 0   "GSPK"
//          4   u32 format version (1)
//          8   u32 entry count N
//         12   N index records: u8 kind, u8 reserved (0), u16 name length,
//              u32 data offset, u32 data size, then the name's bytes
//          .   data blocks, in index order
//
// Names are UTF-8, at most 65535 bytes; a pack may hold several entries of the
// same name (a picture and a sprite cut from it). The reader checks every
// offset against the file size before use, so a damaged pack is an error,
// never an out-of-bounds read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class PackKind : std::uint8_t {
    Text = 1,      // raw bytes
    Template = 2,  // JSON object-tree document
    Scene = 3,     // JSON scene document
    Texture = 4,   // PNG bytes
    Sprite = 5,    // JSON {"texture": name, "rect": [x, y, w, h]}
    Manifest = 6,  // JSON {"packs": {path: [direct dependency paths]}}
};

// Printable name of a kind ("text", "template", ...); "unknown" otherwise.
std::string_view PackKindName(PackKind kind);
std::optional<PackKind> PackKindFromName(std::string_view name);

struct PackEntry {
    PackKind kind;
    std::string name;
    std::string data;
};

class AssetPack {
public:
    static constexpr std::uint32_t kVersion = 1;

    // Parses a whole pack held in memory. On failure returns nullopt and sets
    // `error` to what was wrong.
    static std::optional<AssetPack> Parse(std::string bytes, std::string* error);
    // Reads and parses a pack file.
    static std::optional<AssetPack> ReadFile(const std::string& path, std::string* error);
    // True when the bytes start like a pack.
    static bool LooksLikePack(std::string_view bytes);

    // Serialises entries in the order given. Throws std::invalid_argument for
    // a name over 65535 bytes or a pack over 4 GiB.
    static std::string Serialize(const std::vector<PackEntry>& entries);
    // Writes a pack file (through a temporary file and a rename).
    static void WriteFile(const std::string& path, const std::vector<PackEntry>& entries);

    struct Item {
        PackKind kind;
        std::string name;
        std::uint32_t offset;
        std::uint32_t size;
    };
    const std::vector<Item>& items() const { return mItems; }
    std::string_view Data(const Item& item) const {
        return std::string_view(mBytes).substr(item.offset, item.size);
    }

private:
    std::string mBytes;
    std::vector<Item> mItems;
};

}  // namespace gs
