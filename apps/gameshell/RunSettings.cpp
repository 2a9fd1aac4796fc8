/*
 * Applies command-line overrides to the build settings and prints the settings as an aligned
 * table. Overrides are checked and set one by one, so those ahead of a bad one are already set
 * when its message is returned.
 */
#include "RunSettings.h"

#include <algorithm>

#include "shell/BuildSettings.h"

namespace gs {

std::optional<std::string> ApplySettingOptions(const std::vector<std::string>& sets, const std::string& target) {
    for (const auto& s : sets) {
        // The first equals sign splits, so A=b=c sets A to b=c, and A= passes an empty value on to
        // the check.
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) return "--set wants NAME=VALUE, got '" + s + "'";
        std::string name = s.substr(0, eq), value = s.substr(eq + 1);
        if (auto why = BuildSettings::Check(name, value))
            return "--set " + s + ": " + *why + " (gameshell run --list-settings lists them)";
        BuildSettings::Set(name, value);
    }
    // The target goes last, so it wins over a --set of target.profile.
    if (!target.empty()) {
        if (BuildSettings::Check("target.profile", target)) return "--target must be android, ios, windows or editor";
        BuildSettings::Set("target.profile", target);
    }
    return std::nullopt;
}

namespace {
std::string Shown(const BuildSettings::Entry& e, const std::string& value) {
    // A secret shows its length alone, in the table's default column as well.
    if (e.secret) return "(secret, " + std::to_string(value.size()) + " bytes)";
    return "\"" + value + "\"";
}
}  // namespace

void PrintSettings(std::FILE* out) {
    auto all = BuildSettings::All();
    // The starting widths are the lengths of the headings NAME, TYPE and DEFAULT.
    std::size_t nameW = 4, typeW = 4, defW = 7;
    for (const auto& e : all) {
        nameW = std::max(nameW, e.name.size());
        typeW = std::max(typeW, e.type.size());
        defW = std::max(defW, Shown(e, e.defaultValue).size());
    }
    auto w = [](std::size_t n) { return static_cast<int>(n); };
    std::fprintf(out, "%-*s  %-*s  %-*s  %s\n", w(nameW), "NAME", w(typeW), "TYPE", w(defW), "DEFAULT", "CURRENT");
    for (const auto& e : all) {
        std::string def = Shown(e, e.defaultValue), cur = Shown(e, e.value);
        std::fprintf(out, "%-*s  %-*s  %-*s  %s\n", w(nameW), e.name.c_str(), w(typeW), e.type.c_str(), w(defW),
                     def.c_str(), cur.c_str());
    }
}

}  // namespace gs
