/*
 * Reads, checks and writes the asset pack container. Parse and Open both hand ReadIndex a function
 * that yields the next bytes, so packs in memory and packs in files pass the same index checks.
 * The result is a list of items, and Data later turns one of them into bytes, either from the held
 * string or by opening the file again. Serialize lays out the same format, and WriteFile puts its
 * result on disk.
 */
#include "engine/assets/AssetPack.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace gs {

namespace {
constexpr char kMagic[4] = {'G', 'S', 'P', 'K'};
constexpr std::size_t kHeader = 12;
constexpr std::size_t kRecord = 12;

// The caller must have checked that four bytes exist at `at`. Each byte goes through unsigned
// char, since a plain char of 0x80 or more could be sign-extended and spoil the higher bytes.
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t Le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string_view PackKindName(PackKind kind) {
    switch (kind) {
        case PackKind::Text: return "text";
        case PackKind::Template: return "template";
        case PackKind::Scene: return "scene";
        case PackKind::Texture: return "texture";
        case PackKind::Sprite: return "sprite";
        case PackKind::Manifest: return "manifest";
        case PackKind::Audio: return "audio";
    }
    return "unknown";
}

// Tries each value from 1 to kLastPackKind against PackKindName, so a new kind is found here only
// once both of those know it.
std::optional<PackKind> PackKindFromName(std::string_view name) {
    for (int k = 1; k <= kLastPackKind; ++k) {
        auto kind = static_cast<PackKind>(k);
        if (PackKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

bool AssetPack::LooksLikePack(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view(kMagic, 4);
}

namespace {
// Takes the next `n` bytes of a pack from its start; nullopt when fewer remain.
using Take = std::function<std::optional<std::string_view>(std::size_t n)>;

// Reads the header and index of a pack of `size` bytes into `items`; the
// reason it is damaged, or nullopt.
std::optional<std::string> ReadIndex(std::uint64_t size, const Take& take, std::vector<AssetPack::Item>& items) {
    auto header = take(kHeader);
    if (!header || !AssetPack::LooksLikePack(*header)) return "not an asset pack (bad magic)";
    if (Le32(*header, 4) != AssetPack::kVersion) return "unsupported pack version " + std::to_string(Le32(*header, 4));
    std::uint32_t count = Le32(*header, 8);
    // The header has been taken, so `size` is at least 12 and the subtraction cannot wrap.
    // Dividing avoids overflowing a product: a 100-byte pack may claim at most (100 - 12) / 12 = 7
    // entries.
    if (count > (size - kHeader) / kRecord) return "entry count exceeds the file size";

    // Every record costs the reader more memory than it takes in the file,
    // so the index is bounded by itself, not by the file's size.
    items.reserve(std::min<std::uint32_t>(count, 4096));
    std::uint64_t at = kHeader;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto record = take(kRecord);
        if (!record) return "index truncated at entry " + std::to_string(i);
        // The fields are copied out before the name is taken, because the file version of `take`
        // reuses one buffer and the next call overwrites this record.
        auto kind = static_cast<unsigned char>((*record)[0]);
        std::uint16_t nameLen = Le16(*record, 2);
        std::uint32_t offset = Le32(*record, 4);
        std::uint32_t dataSize = Le32(*record, 8);
        at += kRecord;
        if (kind < 1 || kind > kLastPackKind) return "entry " + std::to_string(i) + " has unknown kind " + std::to_string(kind);
        // `at` counts the header, the records and the names so far, this record included. Checking
        // before the name is taken stops an oversized index without reading further into it.
        if (at + nameLen > AssetPack::kMaxIndexBytes)
            return "index larger than " + std::to_string(AssetPack::kMaxIndexBytes >> 20) + " MiB";
        auto name = take(nameLen);
        if (!name) return "entry " + std::to_string(i) + " name runs past the end";
        at += nameLen;
        // The offset is tested first so that `size - offset` cannot wrap. In a pack of 100 bytes,
        // offset 90 leaves 10, so a data size of 10 passes and 11 is refused.
        if (offset > size || dataSize > size - offset) return "entry '" + std::string(*name) + "' data runs past the end";
        items.push_back({static_cast<PackKind>(kind), std::string(*name), offset, dataSize});
    }
    return std::nullopt;
}
}  // namespace

std::optional<AssetPack> AssetPack::Parse(std::string bytes, std::string* error) {
    AssetPack pack;
    std::string_view rest(bytes);
    Take take = [&](std::size_t n) -> std::optional<std::string_view> {
        if (rest.size() < n) return std::nullopt;
        auto out = rest.substr(0, n);
        rest.remove_prefix(n);
        return out;
    };
    if (auto why = ReadIndex(bytes.size(), take, pack.mItems)) {
        if (error) *error = std::move(*why);
        return std::nullopt;
    }
    // Moved only after ReadIndex is done, as `rest` views this string. The items hold copied names
    // and plain offsets, so they survive the move.
    pack.mBytes = std::move(bytes);
    return pack;
}

std::optional<AssetPack> AssetPack::ReadFile(const std::string& path, std::string* error) {
    return Open(path, nullptr, error);
}

std::optional<AssetPack> AssetPack::ReadFileOrLoose(const std::string& path, const std::string& name,
                                                    std::string* error) {
    return Open(path, &name, error);
}

// A null `looseName` demands a real pack; otherwise a file without the magic becomes a single text
// item covering the whole file.
std::optional<AssetPack> AssetPack::Open(const std::string& path, const std::string* looseName, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AssetPack> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // A directory opens as a stream whose end lies far beyond any real size.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail("cannot open " + path + (std::filesystem::exists(path, ec) ? ": not a file" : ""));
    AssetPack pack;
    pack.mFile = path;
    // Size and time are recorded before the index is read, so that Data can notice a later change
    // to the file. The time is asked for only if the size succeeded, since a second call would
    // overwrite the first error in `ec`.
    pack.mFileSize = std::filesystem::file_size(pack.mFile, ec);
    if (!ec) pack.mFileTime = std::filesystem::last_write_time(pack.mFile, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return fail("cannot open " + path);

    char magic[4] = {};
    // A file shorter than four bytes fails the read and so counts as not a pack; with a loose
    // name, even an empty file opens, as an entry of size 0.
    bool looksLikePack = in.read(magic, 4) && LooksLikePack(std::string_view(magic, 4));
    if (looseName && !looksLikePack) {
        if (pack.mFileSize > std::numeric_limits<std::uint32_t>::max())
            return fail(path + " is larger than a pack entry can be (4 GiB)");
        pack.mItems.push_back({PackKind::Text, *looseName, 0, static_cast<std::uint32_t>(pack.mFileSize)});
        return pack;
    }
    // ReadIndex takes the magic again, so reading restarts at the beginning. The flags are cleared
    // first because a short read leaves the stream failed, and a failed stream does not seek.
    in.clear();
    in.seekg(0);
    std::string buffer;
    Take take = [&](std::size_t n) -> std::optional<std::string_view> {
        // Each call overwrites the buffer, so a view returned earlier must not be used after the
        // next call.
        buffer.resize(n);
        if (!in.read(buffer.data(), static_cast<std::streamsize>(n))) return std::nullopt;
        return std::string_view(buffer);
    };
    if (auto why = ReadIndex(pack.mFileSize, take, pack.mItems)) return fail(std::move(*why));
    return pack;
}

std::string AssetPack::Data(const Item& item) const {
    // An empty `mFile` marks a pack parsed from memory, whose bytes are all held.
    if (mFile.empty()) return mBytes.substr(item.offset, item.size);
    std::error_code ec;
    auto size = std::filesystem::file_size(mFile, ec);
    auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(mFile, ec);
    // The item's offset and size describe the file as it was when opened. In a replaced file they
    // could point at unrelated bytes, so a different size or time is refused.
    if (ec || size != mFileSize || time != mFileTime)
        throw PackReadError(mFile.string() + " changed since it was opened");
    std::ifstream in(mFile, std::ios::binary);
    std::string out(item.size, '\0');
    in.seekg(item.offset);
    if (!in.read(out.data(), static_cast<std::streamsize>(out.size())))
        throw PackReadError("cannot read entry '" + item.name + "' of " + mFile.string());
    return out;
}

std::string AssetPack::Serialize(const std::vector<PackEntry>& entries) {
    // The index is measured first because data offsets count from the start of the pack and depend
    // on all the names. Entries "a" with 5 bytes and "bc" with 3 give an index of 12 + 13 + 14 =
    // 39, offsets 39 and 44, and a total of 47.
    std::size_t indexSize = kHeader;
    for (const auto& e : entries) {
        if (e.name.size() > std::numeric_limits<std::uint16_t>::max())
            throw std::invalid_argument("pack entry name too long: " + e.name.substr(0, 64) + "...");
        indexSize += kRecord + e.name.size();
    }
    if (indexSize > kMaxIndexBytes) throw std::invalid_argument("pack index larger than 64 MiB");
    std::size_t total = indexSize;
    for (const auto& e : entries) total += e.data.size();
    // This bound also makes the 32-bit casts below lossless, because no offset, data size or entry
    // count can exceed the total.
    if (total > std::numeric_limits<std::uint32_t>::max()) throw std::invalid_argument("pack larger than 4 GiB");

    std::string out;
    out.reserve(total);
    out.append(kMagic, 4);
    Put32(out, kVersion);
    Put32(out, static_cast<std::uint32_t>(entries.size()));
    std::size_t offset = indexSize;
    for (const auto& e : entries) {
        out.push_back(static_cast<char>(e.kind));
        out.push_back(0);
        Put16(out, static_cast<std::uint16_t>(e.name.size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        Put32(out, static_cast<std::uint32_t>(e.data.size()));
        out.append(e.name);
        offset += e.data.size();
    }
    // The blocks must follow in the same order as the loop above, which computed their offsets by
    // adding up sizes.
    for (const auto& e : entries) out.append(e.data);
    return out;
}

void AssetPack::WriteFile(const std::string& path, const std::vector<PackEntry>& entries) {
    std::string bytes = Serialize(entries);
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    auto tmp = p;
    // The temporary file sits beside the target so that the rename stays within one file system; a
    // rename across two would fail.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, p);
}

}  // namespace gs
