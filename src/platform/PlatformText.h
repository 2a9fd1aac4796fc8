#pragma once
// Text rules of the publisher platform's web interface: how a reply is read,
// how a JSON value reads as text, how a value goes into a query, and how a request body is written.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace gs {

class PlatformText {
public:
    // Most lists and maps a reply may nest, the outermost one included;
    // deeper replies are refused rather than walked.
    static constexpr int kMaxReplyDepth = 64;

    // The body as a JSON object, or nullopt when it is empty, not JSON, not
    // an object, or nested deeper than kMaxReplyDepth. Replies and native
    // messages are read this one way.
    static std::optional<nlohmann::json> ParseObject(std::string_view body);

    // A JSON value as text: a string unchanged, an integer in decimal, a
    // boolean as "True" or "False", null as empty text, any other number in
    // its shortest round-trip form, a list or map as its compact JSON text.
    static std::string TextForm(const nlohmann::json& value);
    static std::string TextForm(const nlohmann::ordered_json& value);

    // Every byte outside RFC 3986's unreserved set (A-Z a-z 0-9 - . _ ~) as
    // %XX with upper-case hex, so that no value can add, end or cut a query
    // parameter.
    static std::string PercentEncode(std::string_view value);

    // base + "?" + name=value pairs joined by "&"; values percent-encoded,
    // names taken as written.
    static std::string WithQuery(std::string base,
                                 std::initializer_list<std::pair<std::string_view, std::string_view>> params);

    // Compact JSON, members in insertion order. Every code unit outside
    // 0x20-0x7E is escaped: \b \f \n \r \t by name, the rest as \u with four
    // lower-case hex digits, characters beyond the basic plane as their two
    // surrogate units. Bytes that are not UTF-8 are sent as U+FFFD.
    static std::string Serialize(const nlohmann::ordered_json& body);
};

}  // namespace gs
