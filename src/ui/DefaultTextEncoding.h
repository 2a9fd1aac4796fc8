#pragma once
// The platform's default text encoding (the build setting text.encoding,
// UTF-8 unless set), asked how many bytes it takes for one UTF-16 code unit
// on its own: UTF-8 by rule, any other encoding through iconv. A unit the
// encoding cannot take (a lone surrogate half, a character it lacks) takes
// what its replacement takes: U+FFFD's three bytes in UTF-8, "?" (one byte)
// in the others. An encoding iconv does not know is reported once on the
// console and counted as UTF-8.
#include <string>

namespace gs {

class DefaultTextEncoding {
public:
    static int ByteCount(char16_t unit);
    // The encoding in use (the setting's, or UTF-8 after a failure).
    static std::string Name();
};

}  // namespace gs
