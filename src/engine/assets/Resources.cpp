/*
 * Loads built-in templates by path, from a JSON file under the assets directory or else from text
 * registered through SetDefault. Both sources end in PrefabOf, so they meet the same check for a
 * JSON object. A default must be registered before the Load that needs it.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/JsonText.h"

namespace fs = std::filesystem;

namespace gs {

namespace {
// Templates are small; anything larger is not one.
constexpr std::uintmax_t kMaxTemplateBytes = 4 * 1024 * 1024;

// Created on first use, so SetDefault works even when called during static initialisation.
std::map<std::string, std::string, std::less<>>& Defaults() {
    static std::map<std::string, std::string, std::less<>> defaults;
    return defaults;
}

std::shared_ptr<Prefab> PrefabOf(const std::string& name, const std::string& text) {
    auto doc = ParseJson(text);
    if (!doc || !doc->is_object()) {
        Console::LogError("built-in resource '" + name + "' is not a template document (a JSON object)");
        return nullptr;
    }
    // The prefab is named after the last path part: "Prefabs/UpdateDlg" gives "UpdateDlg".
    return std::make_shared<Prefab>(fs::path(name).filename().string(), std::move(*doc));
}

bool PlainRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Whole parts are compared, so "Prefabs/a..b" passes while "Prefabs/../b" is refused.
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}
}  // namespace

std::shared_ptr<Prefab> Resources::Load(std::string_view path) {
    const std::string name(path);
    if (!PlainRelative(path)) {
        Console::LogError("built-in resource '" + name + "': not a plain relative path");
        return nullptr;
    }
    fs::path file = fs::path(Application::AssetsDir()) / "builtin" / (name + ".json");
    std::error_code ec;
    // The default stands in only for an absent file; one that is present but too large or
    // malformed gives nullptr.
    if (!fs::is_regular_file(file, ec)) {
        if (auto d = Defaults().find(name); d != Defaults().end()) return PrefabOf(name, d->second);
        Console::LogError("built-in resource '" + name + "' not found at " + file.string());
        return nullptr;
    }
    // On failure file_size returns the largest value, so an unreadable size is refused too.
    if (fs::file_size(file, ec) > kMaxTemplateBytes || ec) {
        Console::LogError("built-in resource '" + name + "' is too large or unreadable");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Console::LogError("built-in resource '" + name + "' cannot be read");
        return nullptr;
    }
    return PrefabOf(name, text.str());
}

// A later call for the same path replaces the earlier document.
void Resources::SetDefault(std::string path, std::string document) { Defaults()[std::move(path)] = std::move(document); }

}  // namespace gs
