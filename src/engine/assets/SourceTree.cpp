/*
 * Answers for paths below one mount point from a directory of source files, making pack bytes in
 * memory at each request. Find strips the mount prefix with Below, then tries the manifest, the
 * version file, the scripts and last the packs directory. The helpers throw SourceTreeError for a
 * bad file; Find turns that into its error text, while direct callers of the pack functions get
 * the exception. The mount point is the one piece of shared state and has no lock, so Mount must
 * not run alongside a lookup.
 */
#include "engine/assets/SourceTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/AsciiCase.h"
#include "engine/core/JsonText.h"

namespace fs = std::filesystem;

namespace gs {

namespace {
struct MountPoint {
    std::string at;    // no trailing "/"
    std::string root;  // empty: not mounted
};

MountPoint& Point() {
    static MountPoint m;
    return m;
}

std::string ReadAll(const fs::path& p) {
    std::error_code ec;
    // Tested before opening, because a directory may open as a stream and a pipe may block. Binary
    // mode then keeps pictures and sounds byte for byte.
    if (!fs::is_regular_file(p, ec)) throw SourceTreeError(p.string() + ": not a readable file");
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on `ss`, not on `in`, so it passes and gives an empty
    // string.
    if (!in || in.bad()) throw SourceTreeError(p.string() + ": cannot read");
    return ss.str();
}

nlohmann::json ParseJsonFile(const fs::path& file) {
    std::string why;
    auto doc = ParseJson(ReadAll(file), &why);
    if (!doc) throw SourceTreeError(file.string() + ": invalid JSON: " + why);
    return std::move(*doc);
}

// A link would take in whatever it points at, inside the tree or not.
void RefuseLink(const fs::directory_entry& e) {
    std::error_code ec;
    if (e.is_symlink(ec))
        throw SourceTreeError(e.path().string() + ": a symbolic link; only plain files and directories are packed");
}

// The path below the mount point, or nullopt.
std::optional<std::string> Below(std::string_view path) {
    const MountPoint& m = Point();
    // The length test also keeps the index on the next line in range. With "/data" mounted,
    // "/data/a" gives "a", "/data/" is not covered, and "/database" fails the slash test.
    if (m.root.empty() || path.size() <= m.at.size() + 1) return std::nullopt;
    if (path.substr(0, m.at.size()) != m.at || path[m.at.size()] != '/') return std::nullopt;
    return std::string(path.substr(m.at.size() + 1));
}

// A script's pack path below the mount point ("scripts/a/b.txt", any case)
// gives "a/b.txt".
std::optional<std::string> ScriptPathIn(const std::string& rel) {
    // A bare "scripts" with no slash is no script path, so Find goes on to look for it below
    // packs.
    auto slash = rel.find('/');
    if (slash == std::string::npos || AsciiLower(rel.substr(0, slash)) != "scripts") return std::nullopt;
    return rel.substr(slash + 1);
}
}  // namespace

// Trailing slashes are cut because Below expects the separator right after the mount path:
// "/res//" becomes "/res".
void SourceTree::Mount(std::string at, std::string root) {
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    Point() = MountPoint{std::move(at), std::move(root)};
}

bool SourceTree::Mounted() { return !Point().root.empty(); }
const std::string& SourceTree::Root() { return Point().root; }
bool SourceTree::Covers(std::string_view path) { return Below(path).has_value(); }

std::optional<fs::path> SourceTree::FindIgnoringCase(const fs::path& p) {
    std::error_code ec;
    // The quick way out. It returns the caller's spelling, which may differ from the name on disk
    // where the file system itself ignores case.
    if (fs::exists(p, ec)) return p;
    const fs::path rel = p.relative_path();
    const std::vector<fs::path> parts(rel.begin(), rel.end());
    // Depth first through every directory entry that matches, the exact name
    // first: "UI/Main" and "ui/common" may both be there.
    auto walk = [&](auto& self, const fs::path& cur, std::size_t i) -> std::optional<fs::path> {
        if (i == parts.size()) return cur;
        std::vector<fs::path> candidates;
        if (fs::exists(cur / parts[i], ec)) candidates.push_back(cur / parts[i]);
        const std::string want = AsciiLower(parts[i].string());
        // The exact name is already a candidate, so it is skipped here and not walked twice. For
        // "ui/main" with both "ui/common" and "UI/Main" on disk, "ui" is tried first, fails at
        // "main", and the walk falls back to "UI". An empty `cur`, the start of a relative path,
        // is listed as ".".
        for (const auto& entry : fs::directory_iterator(cur.empty() ? "." : cur, ec))
            if (entry.path().filename() != parts[i] && AsciiLower(entry.path().filename().string()) == want)
                candidates.push_back(entry.path());
        for (const auto& c : candidates)
            if (auto found = self(self, c, i + 1)) return found;
        return std::nullopt;
    };
    return walk(walk, p.root_path(), 0);
}

std::optional<fs::path> SourceTree::ScriptFile(std::string_view scriptPath) {
    if (!Mounted() || !AsciiLower(std::string(scriptPath)).ends_with(".txt")) return std::nullopt;
    // Cuts the four characters of ".txt" in whatever case they are written.
    std::string lua = std::string(scriptPath.substr(0, scriptPath.size() - 4)) + ".lua";
    fs::path rel(lua);
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;  // stays inside the tree
    // relative_path drops a leading "/": joining an absolute path would replace the root instead
    // of extending it.
    auto file = FindIgnoringCase(fs::path(Root()) / "scripts" / rel.relative_path());
    std::error_code ec;
    if (file && fs::is_regular_file(*file, ec)) return file;
    return std::nullopt;
}

std::optional<std::string> SourceTree::ScriptPathOf(std::string_view relLua) {
    // Here the ending must match in case, unlike in ScriptFile, and a bare ".lua" is refused
    // because no name would be left.
    if (!relLua.ends_with(".lua") || relLua.size() <= 4) return std::nullopt;
    return std::string(relLua.substr(0, relLua.size() - 4)) + ".txt";
}

std::optional<SourceTree::Found> SourceTree::Find(const std::string& path, std::string& error) {
    auto rel = Below(path);
    if (!rel) {
        error = "not in the source tree";
        return std::nullopt;
    }
    const fs::path root(Root());
    std::error_code ec;
    try {
        if (AsciiLower(*rel) == "resources")
            return Found{AssetPack::Serialize({{PackKind::Manifest, "AssetBundleManifest", ManifestOf(root / "packs")}}),
                         {}};
        // Returned without a look at the disk, so a missing version file shows only when the
        // caller opens it.
        if (AsciiLower(*rel) == "version.txt") return Found{std::nullopt, root / "version.txt"};
        if (auto script = ScriptPathIn(*rel)) {
            auto file = ScriptFile(*script);
            // A script path is settled here: a miss is an error and is not looked for below packs.
            if (!file) {
                error = "no script " + (root / "scripts" / *script).replace_extension(".lua").string();
                return std::nullopt;
            }
            // Named after the path that was found: a request for "ui/dlg.txt" matched to
            // "ui/Dlg.lua" in the listing gives "Dlg.txt".
            std::string name = file->stem().string() + ".txt";
            return Found{AssetPack::Serialize({{PackKind::Text, name, ReadAll(*file)}}), {}};
        }
        auto found = FindIgnoringCase(root / "packs" / *rel);
        // Only a pack.json directly inside makes a directory a pack; other directories fall
        // through to the error at the end.
        if (found && fs::is_directory(*found, ec) && fs::is_regular_file(*found / "pack.json", ec))
            return Found{AssetPack::Serialize(PackEntries(*found)), {}};
        if (found && fs::is_regular_file(*found, ec)) return Found{std::nullopt, *found};
    } catch (const SourceTreeError& e) {
        error = e.what();
        return std::nullopt;
    } catch (const std::invalid_argument& e) {  // more than a pack can hold
        error = e.what();
        return std::nullopt;
    }
    error = "nothing at " + (root / "packs" / *rel).string();
    return std::nullopt;
}

// Only joins names and does not look at the disk, so it can describe a path where nothing exists.
std::optional<std::string> SourceTree::Describe(const std::string& path) {
    auto rel = Below(path);
    if (!rel) return std::nullopt;
    const fs::path root(Root());
    if (auto script = ScriptPathIn(*rel)) {
        fs::path lua = root / "scripts" / *script;
        return "the plain script " + lua.replace_extension(".lua").string();
    }
    return "the pack directory or file " + (root / "packs" / *rel).string();
}

std::vector<fs::path> SourceTree::PackDirectories(const fs::path& packsDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(packsDir, ec)) return out;
    // A missing directory gave an empty list above, but an error during the walk throws after the
    // loop, so a partial list is not returned. The walk also goes down into packs, so a pack
    // inside another is listed too.
    for (auto it = fs::recursive_directory_iterator(packsDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        RefuseLink(*it);
        if (it->is_regular_file(ec) && it->path().filename() == "pack.json") out.push_back(it->path().parent_path());
    }
    if (ec) throw SourceTreeError(packsDir.string() + ": cannot list: " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SourceTree::PackDepends(const fs::path& dir) {
    const fs::path file = dir / "pack.json";
    nlohmann::json meta = ParseJsonFile(file);
    std::vector<std::string> deps;
    if (!meta.is_object()) throw SourceTreeError(file.string() + ": must be a JSON object");
    if (auto d = meta.find("depends"); d != meta.end()) {
        if (!d->is_array()) throw SourceTreeError(file.string() + ": \"depends\" must be a list");
        for (const auto& v : *d) {
            if (!v.is_string()) throw SourceTreeError(file.string() + ": \"depends\" must hold strings");
            // Lower-cased to match the keys that ManifestOf writes.
            deps.push_back(AsciiLower(v.get<std::string>()));
        }
    }
    return deps;
}

std::vector<PackEntry> SourceTree::PackEntries(const fs::path& dir) {
    // Sorted by name, so that the pack never depends on the listing order.
    std::vector<fs::path> files;
    std::error_code ec;
    // Takes the directory's own files only; subdirectories are passed over.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        RefuseLink(e);
        if (e.is_regular_file(ec)) files.push_back(e.path());
    }
    if (ec) throw SourceTreeError(dir.string() + ": cannot list: " + ec.message());
    std::sort(files.begin(), files.end());

    std::vector<PackEntry> entries;
    for (const auto& file : files) {
        std::string name = file.filename().string();
        if (name == "pack.json") continue;
        // The number cut off is the length of the ending: ".template.json" has 14 characters, so
        // "Dlg.template.json" gives "Dlg". Parsing and dumping again refuses bad JSON here and
        // drops its layout. These three endings must match in case; those of pictures and sounds
        // need not.
        if (name.ends_with(".template.json")) {
            entries.push_back({PackKind::Template, name.substr(0, name.size() - 14), ParseJsonFile(file).dump()});
        } else if (name.ends_with(".scene.json")) {
            entries.push_back({PackKind::Scene, name.substr(0, name.size() - 11), ParseJsonFile(file).dump()});
        } else if (name.ends_with(".sprite.json")) {
            entries.push_back({PackKind::Sprite, name.substr(0, name.size() - 12), ParseJsonFile(file).dump()});
        } else if (AsciiLower(name).ends_with(".png")) {
            entries.push_back({PackKind::Texture, file.stem().string(), ReadAll(file)});
        } else if (AsciiLower(name).ends_with(".wav") || AsciiLower(name).ends_with(".ogg")) {
            entries.push_back({PackKind::Audio, file.stem().string(), ReadAll(file)});
        } else {
            // Text keeps its full file name, extension included, while the kinds above lose
            // theirs.
            entries.push_back({PackKind::Text, name, ReadAll(file)});
        }
    }
    // Compares true with false, so textures come first, and the stable sort keeps the name order
    // in both groups: a.txt, b.png, c.png becomes b.png, c.png, a.txt.
    std::stable_sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) {
        return (a.kind == PackKind::Texture) > (b.kind == PackKind::Texture);
    });
    return entries;
}

std::string SourceTree::ManifestOf(const fs::path& packsDir) {
    nlohmann::json m;
    // Set to an object first, so that a tree without packs gives {} and not null.
    m["packs"] = nlohmann::json::object();
    // Keys use "/" on every platform: UI/Main below `packsDir` becomes "ui/main". Directories that
    // differ only in case share a key, and the last in sorted order wins.
    for (const auto& dir : PackDirectories(packsDir))
        m["packs"][AsciiLower(dir.lexically_relative(packsDir).generic_string())] = PackDepends(dir);
    return m.dump();
}

}  // namespace gs
