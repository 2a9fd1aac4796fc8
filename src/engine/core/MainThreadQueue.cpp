/*
 * Lets threads post functions that run later, in posting order, on the thread that calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

namespace gs {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mMutex);
    mPending.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mMutex);
        // Taking the batch out lets the functions run without the lock, so they may Post; what
        // they post waits for the next Drain.
        batch.swap(mPending);
    }
    for (auto& fn : batch) fn();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mMutex);
    return mPending.empty();
}

}  // namespace gs
