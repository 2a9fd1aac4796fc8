/*
 * Finds a header by scanning the list in order and returns a copy of its value.
 */
#include "engine/http/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace gs {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto same = [name](const std::string& n) {
        // Lengths must agree too, so "Content" does not match "Content-Type".
        return std::equal(n.begin(), n.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (const auto& [n, v] : headers)
        if (same(n)) return v;
    return std::nullopt;
}

}  // namespace gs
