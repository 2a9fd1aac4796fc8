#pragma once
// The one way JSON from outside (files, packs, documents, replies) is read.
// The library parses without recursion, but copying, comparing and writing a
// value recurse once per level, so a document nested deeper than we are
// willing to walk is refused while it is parsed, before it is ever built.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace gs {

// Most lists and maps a document may nest, the outermost one included: deep
// enough for any object tree a scene may hold.
inline constexpr int kMaxJsonDepth = 1024;

// The value of `text`; nullopt when it is not JSON or nests deeper than
// `maxDepth`, with the reason in `error` when given.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr,
                                        int maxDepth = kMaxJsonDepth);

}  // namespace gs
