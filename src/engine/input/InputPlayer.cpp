/*
 * Splits the script into a time queue and a frame queue and walks each with a cursor that never
 * moves back.
 */
#include "engine/input/InputPlayer.h"

#include <algorithm>

namespace gs {

namespace {
constexpr double kTimeSlack = 1e-4;
}

InputPlayer::InputPlayer(const InputScript& script) {
    for (const auto& e : script.Events()) (e.byFrame ? mByFrame : mByTime).push_back(e);
    std::stable_sort(mByTime.begin(), mByTime.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(mByFrame.begin(), mByFrame.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

std::vector<InputEvent> InputPlayer::Due(double time, long long frame) {
    std::vector<const TimedInputEvent*> due;
    while (mNextTime < mByTime.size() && mByTime[mNextTime].time <= time + kTimeSlack) due.push_back(&mByTime[mNextTime++]);
    while (mNextFrame < mByFrame.size() && mByFrame[mNextFrame].frame <= frame) due.push_back(&mByFrame[mNextFrame++]);
    std::sort(due.begin(), due.end(), [](const auto* a, const auto* b) { return a->line < b->line; });
    std::vector<InputEvent> out;
    out.reserve(due.size());
    for (const auto* e : due) out.push_back(e->event);
    return out;
}

}  // namespace gs
