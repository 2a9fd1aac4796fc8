#pragma once
// Path helpers for the two resource roots and file moves that merge a source
// into a target. Paths always use "/" between components. Stateless; callable
// from any thread. File-system errors are not caught: they reach the caller
// as std::filesystem::filesystem_error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/LoadUpdateAssetType.h"


namespace gs {

class Common {
public:
    // path1 without one trailing "/", then "/", then path2 without one
    // leading "/". With path2 absent: path1 as trimmed. Nothing else is
    // normalised ("a//" + "b" gives "a//b"; "a" + "" gives "a/").
    static std::string PathCombine(std::string_view path1, std::optional<std::string_view> path2);

    // Every "\" replaced by "/".
    static std::string PathFormat(std::string_view path);

    // The two resource roots keep the names and the two flags that the
    // scripts call them with (`GetAssetsOutterPath(true, false)`), though
    // most flags mean nothing here: C++ callers pass them only to stay on
    // the one path the scripts take.

    // The package resources directory: <assets dir>/resources. Both flags
    // are ignored.
    static std::string GetAssetsInnerPath(bool whole, bool prefix);

    // The writable resources directory: <data dir>/resources; with `prefix`
    // as a file:/// address. `whole` is ignored.
    static std::string GetAssetsOutterPath(bool whole, bool prefix);

    // Where a resource file is read from, in order: the writable copy, then
    // the package's (OnlyInner: the package's alone; OnlyOutter: the writable
    // copy alone). With `prefix`, the writable copy as a file:/// address.
    static std::vector<std::string> ResourceReadOrder(std::string_view fileName, LoadUpdateAssetType luat,
                                                      bool prefix);

    // MD5 of the bytes of `msg` as 32 lower-case hex digits.
    static std::string GetMD5(std::string_view msg);
    // A 16-byte MD5 digest as 32 lower-case hex digits.
    static std::string MD5Hex(const std::uint8_t (&digest)[16]);

    // Creates the directory part of the file path `path` (everything before
    // its last "/") with any missing parents. Never creates the file itself.
    static void CreateDirRecursive(std::string_view path);

    // Moves a file, or every file below a directory, over `pathDst`,
    // replacing files of the same relative path and keeping the others; a
    // moved directory is removed afterwards. Absent paths: nothing happens.
    static void OverWriteMove(std::optional<std::string_view> pathSrc,
                              std::optional<std::string_view> pathDst);
};

}  // namespace gs
