#pragma once
// A patch list ("patcher.txt"):
//   <packs url="http://host/base">
//     <pack type="all" name="p5.zip" path="v5" versioncode="5"
//           versionstring="1.5" md5="…" client="all"/> …
//   </packs>
// Every attribute is required. A pack's address is url/path/name; its name
// becomes a file name under "temp", so it must be a plain file name, and its
// path must be relative without "..".
#include <string>
#include <string_view>
#include <vector>

#include "update/Pack.h"

namespace gs {

class Patcher {
public:
    // Parses a patch list. Throws std::runtime_error describing what is
    // wrong: not well-formed, no `packs`, a missing attribute, a bad code, a
    // name or path that could reach outside the update's directories.
    static Patcher Parse(std::string_view xml);

    std::string PackUrl;
    std::vector<Pack> PackList;
};

}  // namespace gs
