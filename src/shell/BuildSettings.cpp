/*
 * Holds the build settings as text in one map for the whole process, filled from the generated
 * table on first use. Reads go through the map and are turned into numbers or booleans at each
 * call, while type, range, secrecy and documentation come from the table rows, which overrides
 * never touch. Check works out from a row whether a value suits and words the refusal, but stores
 * nothing; Set stores without looking at the row.
 */
#include "shell/BuildSettings.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "shell/BuildSettingsTable.h"

namespace gs {

namespace {
// The transparent comparator std::less<> lets find take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values = [] {
        std::map<std::string, std::string, std::less<>> v;
        for (const auto& row : generated::kBuildSettings) v[row.name] = row.value;
        return v;
    }();
    return values;
}

const generated::SettingRow* Row(std::string_view name) {
    for (const auto& row : generated::kBuildSettings)
        if (name == row.name) return &row;
    return nullptr;
}

std::optional<long long> WholeNumber(std::string_view v) {
    long long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be used up: "12" and "-3" parse, while "12x", "+5", " 5", an empty text
    // and a number too large for long long give nullopt.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return n;
}

// "a|b|c" as its parts.
std::vector<std::string_view> Alternatives(std::string_view range) {
    std::vector<std::string_view> out;
    while (true) {
        auto bar = range.find('|');
        // Without a further bar, substr takes the whole rest, so an empty range still yields one
        // empty part.
        out.push_back(range.substr(0, bar));
        if (bar == std::string_view::npos) return out;
        range.remove_prefix(bar + 1);
    }
}

// MIN..MAX (MAX may be missing) of a range text.
std::pair<long long, std::optional<long long>> Bounds(std::string_view range) {
    // "1..64" gives 1 and 64, "1.." gives 1 and no upper bound, and "16" gives 16 for both, an
    // exact value.
    auto dots = range.find("..");
    if (dots == std::string_view::npos) {
        long long n = WholeNumber(range).value_or(0);
        return {n, n};
    }
    return {WholeNumber(range.substr(0, dots)).value_or(0), WholeNumber(range.substr(dots + 2))};
}

bool IsBoolWord(std::string_view v) {
    for (std::string_view w : {"true", "false", "1", "0", "on", "off", "yes", "no"})
        if (v == w) return true;
    return false;
}

// An empty text passes here; the digit count in Problem decides about it.
bool IsHex(std::string_view v) {
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// What a row's type and range accept, in words.
std::string Accepted(const generated::SettingRow& row) {
    std::string_view type = row.type, range = row.range;
    if (type == "bool") return "true or false (also 1/0, on/off, yes/no)";
    // Joins the alternatives: "a|b" reads "a, b" for a choice, and "32|64" reads "32 or 64" for
    // hex.
    auto joined = [&](std::string_view sep) {
        std::string out;
        for (auto alt : Alternatives(range)) out += (out.empty() ? "" : std::string(sep)) + std::string(alt);
        return out;
    };
    if (type == "choice") return "one of " + joined(", ");
    if (type == "hex") return joined(" or ") + " hexadecimal digits";
    auto [lo, hi] = Bounds(range);
    if (type == "int") return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi.value_or(lo));
    if (range.empty()) return "any text";
    if (hi && *hi == lo) return "text of exactly " + std::to_string(lo) + " bytes";
    return "text of at least " + std::to_string(lo) + (lo == 1 ? " byte" : " bytes");
}

// Why `v` does not suit `row`, or nullopt.
std::optional<std::string> Problem(const generated::SettingRow& row, std::string_view v) {
    std::string_view type = row.type, range = row.range;
    if (type == "bool") {
        if (!IsBoolWord(v)) return "not true or false";
    } else if (type == "choice") {
        for (auto alt : Alternatives(range))
            if (v == alt) return std::nullopt;
        return "not one of the choices";
    } else if (type == "hex") {
        if (!IsHex(v)) return "not hexadecimal";
        // The alternatives are allowed digit counts: with "32|64", a value of 32 digits passes and
        // one of 40 does not.
        for (auto alt : Alternatives(range))
            if (WholeNumber(alt) == static_cast<long long>(v.size())) return std::nullopt;
        return "the wrong number of digits";
    } else if (type == "int") {
        auto n = WholeNumber(v);
        if (!n) return "not a whole number";
        auto [lo, hi] = Bounds(range);
        if (*n < lo || (hi && *n > *hi)) return "out of range";
    } else if (!range.empty()) {
        auto [lo, hi] = Bounds(range);
        // Length is counted in bytes, so a non-ASCII character in UTF-8 counts more than once.
        auto size = static_cast<long long>(v.size());
        if (size < lo || (hi && size > *hi)) return "the wrong length";
    }
    return std::nullopt;
}

std::string TypeText(const generated::SettingRow& row) {
    // Tests the first character of the C string, so an empty range leaves just the type.
    return *row.range ? std::string(row.type) + " " + row.range : std::string(row.type);
}
}  // namespace

// The reference stays valid because entries are never erased, but a later Set or reset changes the
// text seen through it.
const std::string& BuildSettings::Get(std::string_view name) {
    auto it = Values().find(name);
    if (it == Values().end()) throw std::out_of_range("unknown build setting '" + std::string(name) + "'");
    return it->second;
}

long long BuildSettings::GetInt(std::string_view name) {
    const std::string& v = Get(name);
    // Set does not check values, so even an int setting may hold text that fails here.
    if (auto n = WholeNumber(v)) return *n;
    throw std::invalid_argument("build setting '" + std::string(name) + "' is not a whole number: " + v);
}

bool BuildSettings::GetBool(std::string_view name) {
    const std::string& v = Get(name);
    // Any other text reads as false without an error, and the match is case-sensitive: "TRUE" is
    // false.
    return v == "true" || v == "1" || v == "on" || v == "yes";
}

std::optional<std::string> BuildSettings::Check(std::string_view name, std::string_view value) {
    const auto* row = Row(name);
    if (!row) return "unknown setting '" + std::string(name) + "'";
    auto why = Problem(*row, value);
    if (!why) return std::nullopt;
    // A secret value is kept out of the message, which may end up on a screen or in a log.
    std::string given = row->secret ? "the value" : "'" + std::string(value) + "'";
    return "setting " + std::string(name) + " (" + TypeText(*row) + ") takes " + Accepted(*row) + "; " + given +
           " is " + *why;
}

bool BuildSettings::Set(std::string_view name, std::string value) {
    // Uses find and not operator[], which would add an unknown name as a new entry.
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
    // Walks the table and not the map, so entries keep the table's order instead of sorting by
    // name.
    for (const auto& row : generated::kBuildSettings)
        out.push_back({row.name, Get(row.name), row.value, TypeText(row), row.secret, row.doc});
    return out;
}

}  // namespace gs
