#pragma once
// A game's source tree standing in for the package's resources, so that the
// editor runs a game as it is on disk, with no pack step. Mounted at a
// directory (the package's resources directory), it answers for every path
// below that directory:
//
//   <mount>/resources         the dependency manifest, from every pack.json
//   <mount>/scripts/a/B.txt   a pack holding the text object "B.txt": the
//                             plain source scripts/a/B.lua
//   <mount>/version.txt       the tree's version.txt
//   <mount>/<pack path>       packs/<pack path>: a directory holding a
//                             pack.json is the pack `gameshell pack` makes of
//                             it; a plain file stands for itself
//
// Every lookup ignores case: pack paths are lower case, a tree need not be.
// Nothing is cached: a pack is made afresh at each open, so an edited template
// or script is what its next load sees.
//
// The reading of a pack directory is the one `gameshell pack` uses, so a tree
// runs the same mounted and packed. Main thread only (the mount is set once,
// before the first frame).
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetPack.h"

namespace gs {

// A file of the tree that cannot be read or parsed; the text names it.
class SourceTreeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SourceTree {
public:
    // Serves `root` below the directory `at`; an empty root unmounts.
    static void Mount(std::string at, std::string root);
    static bool Mounted();
    static const std::string& Root();

    // True when the tree answers for `path` (it lies below the mount point).
    static bool Covers(std::string_view path);

    // What the tree holds at a covered path: the bytes of a pack it makes
    // (a pack directory, a script, the manifest), or a file of its own to be
    // read as the package's file would be (a loose file, version.txt).
    struct Found {
        std::optional<std::string> pack;
        std::filesystem::path file;
    };
    // nullopt, with `error` set, when it holds nothing there or a file of it
    // is bad.
    static std::optional<Found> Find(const std::string& path, std::string& error);
    // Where the tree keeps a covered path, in words ("the plain script
    // /src/scripts/a/b.lua"); nullopt when not covered.
    static std::optional<std::string> Describe(const std::string& path);

    // The tree's script file for a script path relative to scripts/ with the
    // ".txt" the packs use ("ui/Dlg.txt" -> <root>/scripts/ui/Dlg.lua); the
    // inverse, for a file below <root>/scripts, is ScriptPathOf.
    static std::optional<std::filesystem::path> ScriptFile(std::string_view scriptPath);
    // "ui/Dlg.lua" (relative to scripts/) -> "ui/Dlg.txt"; nullopt for a file
    // that is not a script.
    static std::optional<std::string> ScriptPathOf(std::string_view relLua);

    // Shared with `gameshell pack`. Each throws SourceTreeError naming the
    // file; a symbolic link is refused, as the pack step takes plain files
    // and directories only.
    // Every directory below `packsDir` holding a pack.json, sorted.
    static std::vector<std::filesystem::path> PackDirectories(const std::filesystem::path& packsDir);
    // The lower-cased "depends" list of dir/pack.json.
    static std::vector<std::string> PackDepends(const std::filesystem::path& dir);
    // The objects of the pack made of `dir`: Name.template.json, .scene.json,
    // .sprite.json, .png, .wav and .ogg (sounds) and any other file as text;
    // pictures first, so that a sprite cut from a picture of the same name
    // comes after it.
    static std::vector<PackEntry> PackEntries(const std::filesystem::path& dir);
    // The manifest document {"packs": {path: [deps]}} of every pack directory.
    static std::string ManifestOf(const std::filesystem::path& packsDir);

    // The existing path that matches `p` when case is ignored, one component
    // at a time (the exact path first); nullopt when none does.
    static std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& p);
};

}  // namespace gs
