/*
 * Heads a new file with a '#' comment, which Parse skips, then appends each event as FormatLine
 * writes it, so the recording can be played.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/InputScript.h"

namespace gs {

InputRecorder::InputRecorder(const std::string& path) : mOut(path, std::ios::binary | std::ios::trunc) {
    if (!mOut) throw InputScriptError(path + ": cannot be written");
    mOut << "# input received by gameshell run, by frame number\n" << std::flush;
}

void InputRecorder::Record(long long frame, const InputEvent& e) {
    mOut << InputScript::FormatLine(frame, e) << '\n' << std::flush;
}

}  // namespace gs
