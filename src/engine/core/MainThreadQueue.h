#pragma once
// Work posted from any thread, run on the main thread at the start of the
// next frame, in the order it was posted.
#include <functional>
#include <mutex>
#include <vector>

namespace gs {

class MainThreadQueue {
public:
    // The process-wide queue drained by the frame loop.
    static MainThreadQueue& Main();

    // Thread-safe. `fn` runs on the main thread during a later Drain().
    void Post(std::function<void()> fn);

    // Main thread: runs everything posted before this call began; work posted
    // while draining waits for the next call.
    void Drain();

    bool Empty() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mPending;
};

}  // namespace gs
