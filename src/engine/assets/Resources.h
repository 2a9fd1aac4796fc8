#pragma once
// The built-in resources of the package: object templates the shell itself
// needs before any asset pack is open (the update dialogs), read from
// <assets dir>/builtin/<path>.json. The shell may carry its own document for
// a path, used when the package has none there.
#include <memory>
#include <string>
#include <string_view>

namespace gs {

class Prefab;

class Resources {
public:
    // The template at `path` ("Prefabs/UpdateDlg"), or nullptr with a
    // console error line when the path is not a plain relative one ("..",
    // an absolute path), the file is missing, or it is not JSON.
    // The package's file wins; without one, the shell's own document for the
    // path, if it carries one.
    static std::shared_ptr<Prefab> Load(std::string_view path);
    // The shell's own template document (JSON text) for `path`.
    static void SetDefault(std::string path, std::string document);
};

}  // namespace gs
