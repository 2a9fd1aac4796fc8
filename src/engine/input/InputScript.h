#pragma once
// The timed input script: one input event a line, so that a headless run
// (and a bug report) can carry the input a game receives.
//
//   0.10  touch 1 down 100 200   # seconds of game time (Time.time) ...
//   f40   touch 2 down 500 500   # ... or a frame number
//
// A line is WHEN EVENT, fields split by spaces or tabs; '#' starts a comment
// and blank lines are skipped. WHEN is a number of seconds (not negative) or
// f followed by a frame number. EVENT is one of
//   touch N down X Y | touch N move X Y | touch N up
//   mouse down X Y | mouse move X Y | mouse up
//   key escape | wheel V | quit
// with N a finger number (0 or more) and X, Y, V finite numbers. Parsing
// stops at the first bad line, naming the file, the line and what was
// expected there.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace gs {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TimedInputEvent {
    bool byFrame = false;
    double time = 0.0;    // seconds of game time (when not by frame)
    long long frame = 0;  // frame number (when by frame)
    InputEvent event;
    int line = 0;         // from 1
};

class InputScript {
public:
    // Throws InputScriptError ("FILE:LINE: WHAT expected, got 'FIELD'") for
    // the first bad line.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    // Parses a file; one that cannot be read throws InputScriptError too.
    static InputScript Load(const std::string& path);
    // The line that plays `e` in frame `frame`, without a newline
    // ("f12 touch 1 down 100 200"); Parse reads it back to the same event.
    static std::string FormatLine(long long frame, const InputEvent& e);

    // In file order.
    const std::vector<TimedInputEvent>& Events() const { return mEvents; }

private:
    std::vector<TimedInputEvent> mEvents;
};

}  // namespace gs
