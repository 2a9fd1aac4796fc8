#include "shell/BuildSettings.h"

#include <map>
#include <stdexcept>

#include "shell/BuildSettingsTable.h"

namespace gs {

namespace {
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values = [] {
        std::map<std::string, std::string, std::less<>> v;
        for (const auto& row : generated::kBuildSettings) v[row.name] = row.value;
        return v;
    }();
    return values;
}
}  // namespace

const std::string& BuildSettings::Get(std::string_view name) {
    auto it = Values().find(name);
    if (it == Values().end()) throw std::out_of_range("unknown build setting '" + std::string(name) + "'");
    return it->second;
}

long long BuildSettings::GetInt(std::string_view name) {
    const std::string& v = Get(name);
    try {
        std::size_t used = 0;
        long long n = std::stoll(v, &used);
        if (used == v.size()) return n;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("build setting '" + std::string(name) + "' is not a whole number: " + v);
}

bool BuildSettings::GetBool(std::string_view name) {
    const std::string& v = Get(name);
    return v == "true" || v == "1" || v == "on" || v == "yes";
}

bool BuildSettings::Set(std::string_view name, std::string value) {
    auto it = Values().find(name);
    if (it == Values().end()) return false;
    it->second = std::move(value);
    return true;
}

void BuildSettings::ResetForTests() {
    for (const auto& row : generated::kBuildSettings) Values()[row.name] = row.value;
}

std::vector<BuildSettings::Entry> BuildSettings::All() {
    std::vector<Entry> out;
    for (const auto& row : generated::kBuildSettings) out.push_back({row.name, Get(row.name), row.doc});
    return out;
}

}  // namespace gs
