#pragma once
// The build settings: hosts, ids, keys, limits and the platform profile, with
// the defaults CMake generated from cmake/BuildSettings.cmake. A host may
// override any of them for one run (`gameshell run --set NAME=VALUE`) before
// the shell starts; nothing else changes them. Each setting has a type and a
// range, so a host can refuse a bad value before anything runs.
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

    // Why `value` does not suit the setting `name` (unknown, of the wrong
    // type, out of range), naming the setting, its type and what it accepts;
    // nullopt when it suits.
    static std::optional<std::string> Check(std::string_view name, std::string_view value);

    // Overrides a setting without checking the value (Check first where the
    // value comes from outside); false for an unknown name.
    static bool Set(std::string_view name, std::string value);
    // Restores every default (tests).
    static void ResetForTests();

    struct Entry {
        std::string name;
        std::string value;         // current
        std::string defaultValue;
        std::string type;          // "int 1..64", "choice android|ios|windows|editor", ...
        bool secret = false;       // a key or token: show its length, never its bytes
        std::string doc;
    };
    static std::vector<Entry> All();
};

}  // namespace gs
