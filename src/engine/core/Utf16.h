#pragma once
// Texts are UTF-8 in the engine; some rules count them as the toolkit's
// strings do, in UTF-16 code units. These convert between the two.
#include <string>
#include <string_view>

namespace gs {

class Utf16 {
public:
    // Each malformed UTF-8 byte becomes U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    // Surrogate pairs become one character; a lone surrogate half becomes
    // U+FFFD (three bytes).
    static std::string ToUtf8(std::u16string_view text);
    // How many UTF-16 code units `text` takes.
    static std::size_t Length(std::string_view text) { return FromUtf8(text).size(); }
};

}  // namespace gs
