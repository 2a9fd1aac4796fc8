/*
 * Joins resource paths as text and moves files over existing ones. PathCombine does the joining
 * for both roots, and ResourceReadOrder puts a file name under them without looking whether the
 * file exists. OverWriteMove changes the disk: for each file it clears the target, makes the
 * directory through CreateDirRecursive and hands over to MoveFile.
 */
#include "shell/Common.h"

#include <nettle/md5.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Application.h"

namespace fs = std::filesystem;

namespace gs {

std::string Common::PathCombine(std::string_view path1, std::optional<std::string_view> path2) {
    if (!path1.empty() && path1.back() == '/') path1.remove_suffix(1);
    if (!path2) return std::string(path1);
    std::string_view p2 = *path2;
    if (!p2.empty() && p2.front() == '/') p2.remove_prefix(1);
    std::string out;
    out.reserve(path1.size() + 1 + p2.size());
    out.append(path1).append("/").append(p2);
    return out;
}

std::string Common::PathFormat(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string Common::GetAssetsInnerPath(bool, bool) {
    return PathCombine(Application::AssetsDir(), "resources");
}

std::string Common::GetAssetsOutterPath(bool, bool prefix) {
    std::string p = PathCombine(Application::PersistentDataDir(), "resources");
    if (prefix) return PathCombine("file:///", p);
    return p;
}

std::vector<std::string> Common::ResourceReadOrder(std::string_view fileName, LoadUpdateAssetType luat,
                                                   bool prefix) {
    std::vector<std::string> order;
    // AllAsset passes both tests and gives two entries; the order of the pushes is the reading
    // order.
    if (luat != LoadUpdateAssetType::OnlyInner) order.push_back(PathCombine(GetAssetsOutterPath(true, prefix), fileName));
    if (luat != LoadUpdateAssetType::OnlyOutter) order.push_back(PathCombine(GetAssetsInnerPath(true, prefix), fileName));
    return order;
}

std::string Common::GetMD5(std::string_view msg) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, msg.size(), reinterpret_cast<const std::uint8_t*>(msg.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);
    return MD5Hex(digest);
}

std::string Common::MD5Hex(const std::uint8_t (&digest)[16]) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        // High half first: the byte 0x3f becomes "3" then "f".
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}

void Common::CreateDirRecursive(std::string_view path) {
    std::string p = PathFormat(path);
    auto slash = p.rfind('/');
    // Without a slash there is no directory part, and a lone leading slash means the root, which
    // needs no creating.
    if (slash == std::string::npos || slash == 0) return;
    fs::path dir(p.substr(0, slash));
    if (!fs::exists(dir)) fs::create_directories(dir);
}

namespace {
// rename() when both sides share a file system, copy-and-delete otherwise
// (the writable directory and a temp directory may be different mounts).
void MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return;
    if (ec != std::errc::cross_device_link) throw fs::filesystem_error("move", from, to, ec);
    // The source goes only after the copy has returned without throwing, so a failed copy leaves
    // it in place.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::remove(from);
}
}  // namespace

void Common::OverWriteMove(std::optional<std::string_view> pathSrc,
                           std::optional<std::string_view> pathDst) {
    if (!pathSrc || !pathDst) return;
    fs::path src{std::string(*pathSrc)};
    std::string dst(*pathDst);
    if (fs::is_directory(src)) {
        // Collect first: moving files while the directory iterator walks the
        // same tree is unspecified.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(src)) {
            if (!entry.is_directory()) files.push_back(entry.path());
        }
        std::string srcFull = src.string();
        for (const auto& file : files) {
            // Cutting off the source prefix keeps the inner layout: "/tmp/new/a/b.lua" under
            // "/tmp/new" leaves "/a/b.lua", whose leading slash PathCombine drops.
            std::string rel = PathFormat(file.string().substr(srcFull.size()));
            std::string target = PathCombine(dst, rel);
            // symlink_status looks at the link itself, so even a dangling link is removed instead
            // of being written through.
            if (fs::exists(fs::symlink_status(target))) fs::remove(target);
            CreateDirRecursive(target);
            MoveFile(file, target);
        }
        // Reached only when every move succeeded; it clears the emptied subdirectories, which are
        // not recreated in the target.
        fs::remove_all(src);
    } else if (fs::exists(src)) {
        if (fs::exists(fs::symlink_status(dst))) fs::remove(dst);
        CreateDirRecursive(dst);
        MoveFile(src, dst);
    }
}

}  // namespace gs
