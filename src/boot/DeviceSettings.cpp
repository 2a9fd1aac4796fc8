/*
 * Copies the build settings into Screen and SortingLayer. The screen size comes first because the
 * safe area is checked against it. A refused safe area returns at once, with size and density
 * already applied and the sorting layers not yet set.
 */
#include "boot/DeviceSettings.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/SortingLayer.h"
#include "shell/BuildSettings.h"
#include "shell/PlatformProfile.h"

namespace gs {

namespace {
std::string SafeAreaSetting() {
    switch (Profile::Current()) {
        case PlatformProfile::Android: return "screen.safearea.android";
        case PlatformProfile::Ios: return "screen.safearea.ios";
        case PlatformProfile::Windows: return "screen.safearea.windows";
        case PlatformProfile::Editor: break;
    }
    // Reached for the editor profile and for any value the switch does not name.
    return "screen.safearea.editor";
}

// Splits at commas and trims blanks and tabs: "a, ,b" gives "a", "" and "b". Empty text gives an
// empty list, and a comma at the very end adds no empty part.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        auto a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
        out.push_back(a == std::string::npos ? "" : part.substr(a, b - a + 1));
    }
    return out;
}
}  // namespace

std::optional<std::string> ApplyDeviceSettings() {
    const int w = static_cast<int>(BuildSettings::GetInt("screen.width"));
    const int h = static_cast<int>(BuildSettings::GetInt("screen.height"));
    Screen::SetDeviceSize(w, h);
    Screen::SetDpi(static_cast<float>(BuildSettings::GetInt("screen.dpi")));

    const std::string name = SafeAreaSetting();
    const std::string& text = BuildSettings::Get(name);
    if (!text.empty()) {
        auto parts = Split(text);
        float v[4];
        bool ok = parts.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) {
            const auto& p = parts[i];
            auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v[i]);
            // The number must fill the whole part, so "10px" is refused. from_chars also accepts
            // "inf" and "nan", which the finite check turns away.
            ok = ec == std::errc() && end == p.data() + p.size() && std::isfinite(v[i]);
        }
        if (!ok) return name + " must be four numbers x,y,width,height, got '" + text + "'";
        // Touching the edge is allowed. On a 1920 x 1080 screen 0,0,1920,1080 passes, while
        // 10,0,1920,1080 reaches 1930 and is refused.
        if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > static_cast<float>(w) ||
            v[1] + v[3] > static_cast<float>(h))
            return name + " '" + text + "' does not lie on the " + std::to_string(w) + " x " + std::to_string(h) +
                   " screen";
        Screen::SetSafeArea({v[0], v[1], v[2], v[3]});
    }

    SortingLayer::SetLayers(Split(BuildSettings::Get("render.sorting.layers")));
    return std::nullopt;
}

}  // namespace gs
