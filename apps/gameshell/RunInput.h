#pragma once
// The input of `gameshell run`: `--input FILE` plays a timed input script
// through the engine's input state, `--record-input FILE` writes the input
// the run received in the same format (docs/formats.md).
#include <memory>
#include <optional>
#include <string>

namespace gs {

class InputRecorder;

class RunInput {
public:
    RunInput();
    ~RunInput();

    // Before the first frame: reads and plays `inputFile` and opens
    // `recordFile` (either may be empty). The message for the user when the
    // script is malformed or a file cannot be used; then nothing has
    // changed but what was already open.
    std::optional<std::string> Start(const std::string& inputFile, const std::string& recordFile);
    // After the last frame: stops recording.
    void Stop();

private:
    std::unique_ptr<InputRecorder> mRecorder;
};

}  // namespace gs
