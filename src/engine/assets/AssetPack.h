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
// never an out-of-bounds read. A pack read from a file holds its index only:
// an entry's bytes are read when they are asked for, so opening a pack costs
// its index, whatever the size of the file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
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
    Audio = 7,     // a sound file (WAV, Ogg Vorbis), decoded by the audio module
};
inline constexpr int kLastPackKind = 7;

// Printable name of a kind ("text", "template", ...); "unknown" otherwise.
std::string_view PackKindName(PackKind kind);
std::optional<PackKind> PackKindFromName(std::string_view name);

struct PackEntry {
    PackKind kind;
    std::string name;
    std::string data;
};

// An entry whose bytes could not be read from its pack file.
class PackReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetPack {
public:
    static constexpr std::uint32_t kVersion = 1;
    // Largest index (header, records and names) a pack may have.
    static constexpr std::uint64_t kMaxIndexBytes = 64u << 20;

    // Parses a whole pack held in memory. On failure returns nullopt and sets
    // `error` to what was wrong.
    static std::optional<AssetPack> Parse(std::string bytes, std::string* error);
    // Reads a pack file's index, checked as Parse checks it.
    static std::optional<AssetPack> ReadFile(const std::string& path, std::string* error);
    // As ReadFile; a file that does not start like a pack serves as a pack
    // holding one text entry, `name`, of the whole file (refused when it is
    // larger than an entry can be).
    static std::optional<AssetPack> ReadFileOrLoose(const std::string& path, const std::string& name,
                                                    std::string* error);
    // True when the bytes start like a pack.
    static bool LooksLikePack(std::string_view bytes);

    // Serialises entries in the order given. Throws std::invalid_argument for
    // a name over 65535 bytes, an index over kMaxIndexBytes or a pack over 4 GiB.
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
    // An entry's bytes. From a file they are read now; throws PackReadError
    // when they cannot be, or when the file changed since its index was read.
    std::string Data(const Item& item) const;

private:
    static std::optional<AssetPack> Open(const std::string& path, const std::string* looseName, std::string* error);

    std::string mBytes;           // the whole pack, when it came from memory
    std::filesystem::path mFile;  // else the file it came from
    std::uintmax_t mFileSize = 0;
    std::filesystem::file_time_type mFileTime{};
    std::vector<Item> mItems;
};

}  // namespace gs
