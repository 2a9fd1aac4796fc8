/*
 * Converts the loop types and colour properties to and from their names, using the enum value as
 * the index into a name table.
 */
#include "engine/animation/TweenArgs.h"

#include <array>

namespace gs {

namespace {
// Must stay in the order of TweenLoop, since both directions cast between index and enum value.
constexpr std::array<std::string_view, 3> kLoops = {"None", "Loop", "PingPong"};
// Same rule for NamedValueColor: _Emission is 2 and finds the third name.
constexpr std::array<std::string_view, 5> kColors = {"_Color", "_SpecColor", "_Emission", "_ReflectColor",
                                                     "_TintColor"};
}  // namespace

std::string_view TweenLoopName(TweenLoop loop) {
    auto i = static_cast<std::size_t>(loop);
    // A value outside the enum gives the first name instead of reading past the table.
    return i < kLoops.size() ? kLoops[i] : kLoops[0];
}

std::optional<TweenLoop> TweenLoopFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLoops.size(); ++i)
        if (kLoops[i] == name) return static_cast<TweenLoop>(i);
    return std::nullopt;
}

std::string_view NamedValueColorName(NamedValueColor property) {
    auto i = static_cast<std::size_t>(property);
    return i < kColors.size() ? kColors[i] : kColors[0];
}

std::optional<NamedValueColor> NamedValueColorFromName(std::string_view name) {
    for (std::size_t i = 0; i < kColors.size(); ++i)
        if (kColors[i] == name) return static_cast<NamedValueColor>(i);
    return std::nullopt;
}

}  // namespace gs
