#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Console.h"

namespace gs {

namespace {
struct Store {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};
Store& S() {
    static Store s;
    return s;
}

std::filesystem::path FilePath() { return std::filesystem::path(Application::PersistentDataDir()) / "prefs.json"; }

nlohmann::json& Values() {
    Store& s = S();
    if (!s.loaded) {
        s.loaded = true;
        s.values = nlohmann::json::object();
        std::ifstream in(FilePath());
        if (in) {
            // A damaged file must not stop the game: start from empty.
            auto parsed = nlohmann::json::parse(in, nullptr, false);
            if (parsed.is_object()) {
                s.values = std::move(parsed);
            } else {
                Console::LogError("preferences: ignoring unreadable " + FilePath().string());
            }
        }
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
    std::filesystem::create_directories(path.parent_path(), ec);
    // Write beside and rename, so a crash never leaves half a file.
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << Values().dump(2);
        if (!out) {
            Console::LogError("preferences: cannot write " + tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) Console::LogError("preferences: cannot replace " + path.string());
}

void Preferences::Reload() { S().loaded = false; }

}  // namespace gs
