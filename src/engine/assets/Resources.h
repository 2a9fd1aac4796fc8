#pragma once
// The built-in resources of the package: object templates the shell itself
// needs before any asset pack is open (the update dialogs), read from
// <assets dir>/builtin/<path>.json.
#include <memory>
#include <string_view>

namespace gs {

class Prefab;

class Resources {
public:
    // The template at `path` ("Prefabs/UpdateDlg"), or nullptr with a
    // console error line when the path is not a plain relative one ("..",
    // an absolute path), the file is missing, or it is not JSON.
    static std::shared_ptr<Prefab> Load(std::string_view path);
};

}  // namespace gs
