// Any text as an input script: read, or refused with an InputScriptError
// naming a line of it; every event read is written back as a line that reads
// as the same event.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto script = gs::InputScript::Parse(text, "fuzz.txt");
        for (const auto& e : script.Events()) {
            auto back = gs::InputScript::Parse(gs::InputScript::FormatLine(e.frame, e.event), "line");
            if (back.Events().size() != 1 || !(back.Events()[0].event == e.event)) std::abort();
        }
    } catch (const gs::InputScriptError& e) {
        if (std::string_view(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
    }
    return 0;
}
