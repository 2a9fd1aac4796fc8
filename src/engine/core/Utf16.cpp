/*
 * Converts between UTF-8 and UTF-16 one code point at a time. FromUtf8 decodes and checks the
 * bytes, then splits large values into surrogate pairs; ToUtf8 joins the pairs again and has
 * Append write the bytes. Malformed input is replaced rather than reported, so callers get no sign
 * of it beyond U+FFFD in the result.
 */
#include "engine/core/Utf16.h"

namespace gs {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Each byte after the first carries six bits: U+20AC becomes E2 82 AC.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::u16string Utf16::FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes to follow; -1 marks a byte that can't
        // start a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        if (ok && extra > 0) {
            for (int k = 1; ok && k <= extra; ++k) {
                auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
                if ((n & 0xC0) != 0x80) ok = false;
                c = (c << 6) | (n & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are malformed.
            static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
            if (ok && (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) ok = false;
        }
        if (!ok) {
            // Skips one byte only, so decoding resumes at the very next: a text ending in a
            // cut-off E2 82 gives two replacements.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // The remaining 20 bits are split in half: U+1F600 leaves F600, giving D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high half counts as a pair only if a low half follows; otherwise it falls to the
        // branch for lone halves.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        Append(out, c);
    }
    return out;
}

}  // namespace gs
