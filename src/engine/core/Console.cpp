/*
 * Sends console text to the installed sink or, when there is none, to stdout, with one mutex
 * guarding both.
 */
#include "engine/core/Console.h"

#include <cstdio>
#include <mutex>

namespace gs {

namespace {
std::mutex& ConsoleMutex() {
    static std::mutex m;
    return m;
}
Console::Sink& CurrentSink() {
    static Console::Sink sink;
    return sink;
}
}  // namespace

void Console::Write(ConsoleChannel channel, std::string_view text) {
    std::lock_guard lock(ConsoleMutex());
    // The sink runs with the non-recursive mutex held, so it must not call Write or SetSink
    // itself.
    if (auto& sink = CurrentSink()) {
        sink(channel, text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // empty() is tested first because back() is undefined on empty text.
    if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
}

Console::Sink Console::SetSink(Sink sink) {
    std::lock_guard lock(ConsoleMutex());
    auto old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

}  // namespace gs
