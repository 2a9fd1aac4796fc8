#pragma once
// Writes the input a run receives as an input script (frame numbers), one
// line per event, each line flushed so that a run that dies still leaves
// what it got.
#include <fstream>
#include <string>

#include "engine/input/InputEvent.h"

namespace gs {

class InputRecorder {
public:
    // Creates or empties `path`; throws InputScriptError when it cannot.
    explicit InputRecorder(const std::string& path);

    void Record(long long frame, const InputEvent& e);

private:
    std::ofstream mOut;
};

}  // namespace gs
