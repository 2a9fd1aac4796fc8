/*
 * Parses JSON under a depth guard, turning parser exceptions and excess depth alike into nullopt
 * plus a reason.
 */
#include "engine/core/JsonText.h"

namespace gs {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error, int maxDepth) {
    bool tooDeep = false;
    auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        bool opens = event == nlohmann::json::parse_event_t::object_start ||
                     event == nlohmann::json::parse_event_t::array_start;
        // The outermost container opens at depth 0, so with maxDepth 2, [[1]] passes and [[[1]]]
        // is refused.
        if (opens && depth >= maxDepth) tooDeep = true;
        // Returning false makes the parser discard values without throwing, which is why tooDeep
        // is tested again after the parse.
        return !tooDeep;
    };
    try {
        nlohmann::json v = nlohmann::json::parse(text, guard);
        if (!tooDeep) return v;
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace gs
