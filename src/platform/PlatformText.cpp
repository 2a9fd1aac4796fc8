/*
 * Turns JSON values into text, builds query strings, and reads and writes JSON bodies. The
 * functions keep no state: both TextForm overloads share one template, and WithQuery passes each
 * value through PercentEncode. Both dump calls use the same settings, so a string holding bad
 * UTF-8 is written with replacement characters and does not throw.
 */
#include "platform/PlatformText.h"

#include "engine/core/JsonText.h"

namespace gs {

namespace {
template <class J>
std::string TextFormOf(const J& v) {
    switch (v.type()) {
        case J::value_t::string: return v.template get_ref<const std::string&>();
        case J::value_t::boolean: return v.template get<bool>() ? "True" : "False";
        case J::value_t::number_integer: return std::to_string(v.template get<std::int64_t>());
        case J::value_t::number_unsigned: return std::to_string(v.template get<std::uint64_t>());
        case J::value_t::null:
        case J::value_t::discarded: return {};
        default: return v.dump(-1, ' ', true, J::error_handler_t::replace);
    }
}
}  // namespace

std::optional<nlohmann::json> PlatformText::ParseObject(std::string_view body) {
    if (body.empty()) return std::nullopt;
    auto v = ParseJson(body, nullptr, kMaxReplyDepth);
    if (!v || !v->is_object()) return std::nullopt;
    return v;
}

std::string PlatformText::TextForm(const nlohmann::json& value) { return TextFormOf(value); }
std::string PlatformText::TextForm(const nlohmann::ordered_json& value) { return TextFormOf(value); }

std::string PlatformText::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Where char is signed, a byte such as 0xC3 would be negative and c >> 4 would index
        // outside kHex; as unsigned it gives %C3.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string PlatformText::WithQuery(std::string base,
                                    std::initializer_list<std::pair<std::string_view, std::string_view>> params) {
    // The first separator is fixed, so base must not carry a query yet. Base "u" with a = "x y"
    // and b = "1" gives u?a=x%20y&b=1; without pairs base comes back unchanged.
    char sep = '?';
    for (const auto& [name, value] : params) {
        base.push_back(sep);
        base.append(name);
        base.push_back('=');
        base.append(PercentEncode(value));
        sep = '&';
    }
    return base;
}

std::string PlatformText::Serialize(const nlohmann::ordered_json& body) {
    return body.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace gs
