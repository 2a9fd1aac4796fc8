#pragma once
// Plays an input script: each frame takes the events that the frame has
// reached, by game time or by frame number, in file order. An event is due in
// the first frame whose time is at least its time (a tenth of a millisecond
// of slack absorbs the rounding of summed frame times) or whose number is at
// least its frame number.
#include <cstddef>
#include <vector>

#include "engine/input/InputScript.h"

namespace gs {

class InputPlayer {
public:
    explicit InputPlayer(const InputScript& script);

    // The events due in a frame that starts at game time `time` and has
    // number `frame`, in file order; each is handed out once.
    std::vector<InputEvent> Due(double time, long long frame);
    bool Done() const { return mNextTime == mByTime.size() && mNextFrame == mByFrame.size(); }

private:
    std::vector<TimedInputEvent> mByTime, mByFrame;  // each sorted by when, file order kept
    std::size_t mNextTime = 0, mNextFrame = 0;
};

}  // namespace gs
