// Preferences live in memory as they were set, byte for byte; only the file
// needs JSON text. A key or string value that is not UTF-8 (scripts may store
// any bytes) is written in an escaped form that reads back to the same bytes:
//   value  -> {"bytes": "<hex>"}
//   key    -> "\u0000" followed by the key's bytes in hex (so is any key that
//             itself starts with a NUL, to keep the form unambiguous)
// A file that cannot serve (not JSON, too deep, not an object, not a file) is
// moved aside to prefs.json.damaged and the preferences start empty: the game
// goes on, and the damaged file is kept for whoever wants to look at it.
#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/JsonText.h"

namespace fs = std::filesystem;

namespace gs {

namespace {
struct Store {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
    Preferences::ErrorSink errors;
};
Store& S() {
    static Store s;
    return s;
}

void ReportError(std::string_view line) {
    if (S().errors) {
        S().errors(line);
    } else {
        Console::LogError(line);
    }
}

fs::path FilePath() { return fs::path(Application::PersistentDataDir()) / "prefs.json"; }

// True when the library writes `s` as JSON text as it stands.
bool IsJsonText(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

std::optional<std::string> Unhex(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return out;
}

std::string EncodeKey(const std::string& key) {
    if (IsJsonText(key) && (key.empty() || key[0] != '\0')) return key;
    return std::string(1, '\0') + Hex(key);
}

std::string DecodeKey(const std::string& key) {
    if (key.empty() || key[0] != '\0') return key;
    return Unhex(std::string_view(key).substr(1)).value_or(key);
}

nlohmann::json EncodeValue(const nlohmann::json& v) {
    if (v.is_string() && !IsJsonText(v.get_ref<const std::string&>()))
        return nlohmann::json{{"bytes", Hex(v.get_ref<const std::string&>())}};
    return v;
}

nlohmann::json DecodeValue(nlohmann::json v) {
    if (v.is_object() && v.size() == 1) {
        auto it = v.find("bytes");
        if (it != v.end() && it->is_string())
            if (auto bytes = Unhex(it->get_ref<const std::string&>())) return *bytes;
    }
    return v;
}

// The file's text, or nullopt with the reason it cannot serve.
std::optional<std::string> ReadText(const fs::path& path, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return text.str();
}

// Moves a damaged file (or whatever stands at its name) aside, replacing an
// earlier one; the reason it could not be kept, or empty.
std::string MoveAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".damaged";
    std::error_code ec;
    fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);
    return ec ? "; it could not be moved aside: " + ec.message() : "; kept as " + aside.filename().string();
}

nlohmann::json Load() {
    auto path = FilePath();
    std::error_code ec;
    if (Application::PersistentDataDir().empty() || !fs::exists(fs::symlink_status(path, ec))) return nlohmann::json::object();
    std::string why;
    std::optional<nlohmann::json> parsed;
    if (auto text = ReadText(path, why)) {
        parsed = ParseJson(*text, &why);
        if (parsed && !parsed->is_object()) {
            why = "not a JSON object";
            parsed.reset();
        }
    }
    if (!parsed) {
        ReportError("preferences: ignoring damaged " + path.string() + " (" + why + ")" + MoveAside(path));
        return nlohmann::json::object();
    }
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : parsed->items()) values[DecodeKey(k)] = DecodeValue(std::move(v));
    return values;
}

nlohmann::json& Values() {
    Store& s = S();
    if (!s.loaded) {
        s.loaded = true;
        s.values = Load();
    }
    return s.values;
}
}  // namespace

float Preferences::GetFloat(const std::string& key, float d) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<float>() : d;
}
void Preferences::SetFloat(const std::string& key, float value) {
    Values()[key] = value;
    Save();
}
int Preferences::GetInt(const std::string& key, int d) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<int>() : d;
}
void Preferences::SetInt(const std::string& key, int value) {
    Values()[key] = value;
    Save();
}
std::string Preferences::GetString(const std::string& key, const std::string& d) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : d;
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    Save();
}
bool Preferences::HasKey(const std::string& key) { return Values().contains(key); }
void Preferences::DeleteKey(const std::string& key) {
    Values().erase(key);
    Save();
}
void Preferences::DeleteAll() {
    Values() = nlohmann::json::object();
    Save();
}

void Preferences::Save() {
    if (Application::PersistentDataDir().empty()) return;
    auto path = FilePath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string text;
    {
        nlohmann::json file = nlohmann::json::object();
        for (const auto& [k, v] : Values().items()) file[EncodeKey(k)] = EncodeValue(v);
        text = file.dump(2);
    }
    // Write beside and rename, so a crash never leaves half a file.
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            ReportError("preferences: cannot write " + tmp.string());
            return;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        ReportError("preferences: cannot replace " + path.string());
    }
}

void Preferences::Reload() { S().loaded = false; }

void Preferences::SetErrorSink(ErrorSink sink) { S().errors = std::move(sink); }

}  // namespace gs
