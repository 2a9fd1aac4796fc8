#include "ui/DefaultTextEncoding.h"

#include <iconv.h>

#include "engine/core/AsciiCase.h"
#include "engine/core/Console.h"
#include "shell/BuildSettings.h"

namespace gs {

namespace {
bool IsUtf8(const std::string& name) {
    const std::string lower = AsciiLower(name);
    return lower == "utf-8" || lower == "utf8";
}

int Utf8Bytes(char16_t u) {
    if (u < 0x80) return 1;
    if (u < 0x800) return 2;
    return 3;  // a surrogate half alone is U+FFFD, three bytes too
}

// The converter for the current setting, opened once per name.
struct Converter {
    std::string name;  // the setting it was opened for
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    bool utf8 = true;

    ~Converter() { Close(); }
    void Close() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        cd = reinterpret_cast<iconv_t>(-1);
    }
    void Open(const std::string& wanted) {
        Close();
        name = wanted;
        utf8 = IsUtf8(wanted);
        if (utf8) return;
        cd = iconv_open(wanted.c_str(), "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            Console::LogError("text.encoding '" + wanted + "' is not an encoding iconv knows; counting as UTF-8");
            utf8 = true;
        }
    }
};

Converter& Current() {
    static Converter c;
    const std::string& wanted = BuildSettings::Get("text.encoding");
    if (wanted != c.name) c.Open(wanted);
    return c;
}
}  // namespace

int DefaultTextEncoding::ByteCount(char16_t unit) {
    Converter& c = Current();
    if (c.utf8) return Utf8Bytes(unit);
    char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state for every unit
    std::size_t done = iconv(c.cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) return 1;  // the replacement "?"
    iconv(c.cd, nullptr, nullptr, &outPtr, &outLeft);                   // and the shift back, if any
    return static_cast<int>(sizeof out - outLeft);
}

std::string DefaultTextEncoding::Name() {
    Converter& c = Current();
    return c.utf8 ? std::string("UTF-8") : c.name;
}

}  // namespace gs
