#include "engine/assets/Resources.h"

#include <filesystem>
#include <fstream>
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

bool PlainRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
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
    if (!fs::is_regular_file(file, ec)) {
        Console::LogError("built-in resource '" + name + "' not found at " + file.string());
        return nullptr;
    }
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
    auto doc = ParseJson(text.str());
    if (!doc || !doc->is_object()) {
        Console::LogError("built-in resource '" + name + "' is not a template document (a JSON object)");
        return nullptr;
    }
    return std::make_shared<Prefab>(fs::path(name).filename().string(), std::move(*doc));
}

}  // namespace gs
