#pragma once
// The build settings: hosts, ids, keys, limits and the platform profile, with
// the defaults CMake generated from cmake/BuildSettings.cmake. A host may
// override any of them for one run (`gameshell run --set NAME=VALUE`) before
// the shell starts; nothing else changes them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class BuildSettings {
public:
    // The value of a setting; throws std::out_of_range for an unknown name.
    static const std::string& Get(std::string_view name);
    static long long GetInt(std::string_view name);
    static bool GetBool(std::string_view name);

    // Overrides a setting; false for an unknown name.
    static bool Set(std::string_view name, std::string value);
    // Restores every default (tests).
    static void ResetForTests();

    struct Entry {
        std::string name;
        std::string value;
        std::string doc;
    };
    static std::vector<Entry> All();
};

}  // namespace gs
