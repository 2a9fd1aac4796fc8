#include "engine/assets/AssetPack.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace gs {

namespace {
constexpr char kMagic[4] = {'G', 'S', 'P', 'K'};
constexpr std::size_t kHeader = 12;
constexpr std::size_t kRecord = 12;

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
    }
    return "unknown";
}

std::optional<PackKind> PackKindFromName(std::string_view name) {
    for (int k = 1; k <= 6; ++k) {
        auto kind = static_cast<PackKind>(k);
        if (PackKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

bool AssetPack::LooksLikePack(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view(kMagic, 4);
}

std::optional<AssetPack> AssetPack::Parse(std::string bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<AssetPack> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string_view b(bytes);
    if (b.size() < kHeader || !LooksLikePack(b)) return fail("not an asset pack (bad magic)");
    if (Le32(b, 4) != kVersion) return fail("unsupported pack version " + std::to_string(Le32(b, 4)));
    std::uint32_t count = Le32(b, 8);
    if (count > (b.size() - kHeader) / kRecord) return fail("entry count exceeds the file size");

    AssetPack pack;
    pack.mItems.reserve(count);
    std::size_t at = kHeader;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (b.size() - at < kRecord) return fail("index truncated at entry " + std::to_string(i));
        auto kind = static_cast<unsigned char>(b[at]);
        std::uint16_t nameLen = Le16(b, at + 2);
        std::uint32_t offset = Le32(b, at + 4);
        std::uint32_t size = Le32(b, at + 8);
        at += kRecord;
        if (kind < 1 || kind > 6) return fail("entry " + std::to_string(i) + " has unknown kind " + std::to_string(kind));
        if (b.size() - at < nameLen) return fail("entry " + std::to_string(i) + " name runs past the end");
        std::string name(b.substr(at, nameLen));
        at += nameLen;
        if (offset > b.size() || size > b.size() - offset)
            return fail("entry '" + name + "' data runs past the end");
        pack.mItems.push_back({static_cast<PackKind>(kind), std::move(name), offset, size});
    }
    pack.mBytes = std::move(bytes);
    return pack;
}

std::optional<AssetPack> AssetPack::ReadFile(const std::string& path, std::string* error) {
    // A directory opens as a stream whose end lies far beyond any real size.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "cannot open " + path + (std::filesystem::exists(path, ec) ? ": not a file" : "");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return Parse(std::move(bytes), error);
}

std::string AssetPack::Serialize(const std::vector<PackEntry>& entries) {
    std::size_t indexSize = kHeader;
    for (const auto& e : entries) {
        if (e.name.size() > std::numeric_limits<std::uint16_t>::max())
            throw std::invalid_argument("pack entry name too long: " + e.name.substr(0, 64) + "...");
        indexSize += kRecord + e.name.size();
    }
    std::size_t total = indexSize;
    for (const auto& e : entries) total += e.data.size();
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
    for (const auto& e : entries) out.append(e.data);
    return out;
}

void AssetPack::WriteFile(const std::string& path, const std::vector<PackEntry>& entries) {
    std::string bytes = Serialize(entries);
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    auto tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, p);
}

}  // namespace gs
