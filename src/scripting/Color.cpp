/*
 * Converts colours to text and back, blends them and compares them. ParseHtml brings names and hex
 * digits alike to one packed value, red in the top byte and alpha in the lowest, which FromRgba
 * splits into float channels. The HTML writers go the other way through Byte and so lose what lies
 * outside 0 to 1, while ToString prints the channels unclamped.
 */
#include "scripting/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace gs {

namespace {

// Names must be in lower case, because ParseHtml folds only the letters of the text it is given.
struct Named {
    const char* name;
    unsigned rgba;
};
// The colour names an HTML colour text may use.
constexpr std::array<Named, 22> kNamed{{
    {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},  {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},  {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"gray", 0x808080FF},     {"black", 0x000000FF},   {"orange", 0xFFA500FF}, {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},   {"green", 0x008000FF},   {"olive", 0x808000FF},  {"navy", 0x000080FF},
    {"teal", 0x008080FF},     {"aqua", 0x00FFFFFF},
}};

// Orange, 0xFFA500FF, gives 1, 165 / 255 = about 0.647, 0 and 1.
Color FromRgba(unsigned v) {
    return {static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
            static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result within two hex digits. Halves round up: 0.5 becomes 127.5 and
// then 128, written as 80.
unsigned Byte(float channel) {
    return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Nearness does not chain: two colours may each equal a third and still differ from one another.
bool Color::operator==(const Color& o) const {
    return std::fabs(r - o.r) <= 1e-5f && std::fabs(g - o.g) <= 1e-5f && std::fabs(b - o.b) <= 1e-5f &&
           std::fabs(a - o.a) <= 1e-5f;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

// A t outside 0 to 1 runs past the ends: from 0 to 1 with t 1.5 gives 1.5.
Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        for (const Named& n : kNamed) {
            std::string_view name = n.name;
            // The sizes are compared first because std::equal reads as many characters of the text
            // as the name has.
            if (name.size() == text.size() &&
                std::equal(name.begin(), name.end(), text.begin(), [](char x, char y) {
                    // The cast matters because tolower is undefined for negative char values other
                    // than EOF.
                    return x == std::tolower(static_cast<unsigned char>(y));
                }))
                return FromRgba(n.rgba);
        }
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // A lone "#" has no digits and is turned away here as well.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    unsigned digits[8] = {};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        int d = HexDigit(hex[i]);
        if (d < 0) return std::nullopt;
        digits[i] = static_cast<unsigned>(d);
    }
    // Alpha starts at full, so the forms with three or six digits come out opaque.
    unsigned channel[4] = {0, 0, 0, 0xFF};
    if (hex.size() <= 4) {  // one digit per channel: "f" means "ff"
        // Times 17 repeats the digit: A is 10, and 170 is AA.
        for (std::size_t i = 0; i < hex.size(); ++i) channel[i] = digits[i] * 17;
    } else {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) channel[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    return FromRgba(channel[0] << 24 | channel[1] << 16 | channel[2] << 8 | channel[3]);
}

std::string Color::ToHtmlRGB() const {
    // Six digits and the closing zero take 7 of the 8 bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Byte(r), Byte(g), Byte(b));
    return buf;
}

std::string Color::ToHtmlRGBA() const {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Byte(r), Byte(g), Byte(b), Byte(a));
    return buf;
}

std::string Color::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r), static_cast<double>(g),
                  static_cast<double>(b), static_cast<double>(a));
    return buf;
}

}  // namespace gs
