#pragma once
// Case folding for the names that compare without case (pack and asset
// paths, script module names, encoding names): ASCII letters only, every
// other byte (UTF-8 included) as it is, whatever the C locale says.
#include <string>

namespace gs {

inline std::string AsciiLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace gs
