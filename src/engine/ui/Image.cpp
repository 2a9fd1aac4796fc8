#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/JsonFields.h"

namespace gs {

void Image::SetFillAmount(float amount) { mFillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Graphic::ApplyFields(f, refs);
    float amount = mFillAmount;
    if (ReadField(f, "fillAmount", amount)) SetFillAmount(amount);
    std::string method;
    if (ReadField(f, "fillMethod", method)) {
        static constexpr std::array<std::pair<const char*, FillMethod>, 5> kNames{{
            {"Horizontal", FillMethod::Horizontal},
            {"Vertical", FillMethod::Vertical},
            {"Radial90", FillMethod::Radial90},
            {"Radial180", FillMethod::Radial180},
            {"Radial360", FillMethod::Radial360},
        }};
        auto it = std::find_if(kNames.begin(), kNames.end(), [&](const auto& n) { return method == n.first; });
        if (it == kNames.end()) throw SceneDocumentError("field 'fillMethod' names no fill method: '" + method + "'");
        fillMethod = it->second;
    }
}

}  // namespace gs
