#pragma once
// The engine console: where engine-side messages and the mirrored log lines
// go. The headless host prints it to stdout; tests capture it.
#include <functional>
#include <string>
#include <string_view>

namespace gs {

enum class ConsoleChannel { Info, Warning, Error };

class Console {
public:
    using Sink = std::function<void(ConsoleChannel, std::string_view)>;

    // Thread-safe. Writes `text` as it stands (no newline is added).
    static void Write(ConsoleChannel channel, std::string_view text);
    static void Log(std::string_view text) { Write(ConsoleChannel::Info, text); }
    static void LogError(std::string_view text) { Write(ConsoleChannel::Error, text); }

    // Replaces the sink (nullptr restores the default: stdout, unbuffered per
    // line). Returns the previous one.
    static Sink SetSink(Sink sink);
};

}  // namespace gs
