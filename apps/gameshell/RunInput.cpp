#include "RunInput.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"

namespace gs {

RunInput::RunInput() = default;
RunInput::~RunInput() { Stop(); }

std::optional<std::string> RunInput::Start(const std::string& inputFile, const std::string& recordFile) {
    try {
        // The whole script is read before anything else happens, so a bad
        // line stops the run before its first frame.
        std::optional<InputScript> script;
        if (!inputFile.empty()) script = InputScript::Load(inputFile);
        if (!recordFile.empty()) {
            mRecorder = std::make_unique<InputRecorder>(recordFile);
            Input::SetRecorder([rec = mRecorder.get()](const InputEvent& e) { rec->Record(Time::frameCount(), e); });
        }
        if (script) Input::Play(*script);
    } catch (const InputScriptError& e) {
        return std::string("input: ") + e.what();
    }
    return std::nullopt;
}

void RunInput::Stop() {
    if (!mRecorder) return;
    Input::SetRecorder(nullptr);
    mRecorder.reset();
}

}  // namespace gs
