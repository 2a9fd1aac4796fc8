#pragma once
// A request that completes in a later frame: the world steps every pending
// request at the start of each frame until it reports done. Routines wait on
// one with `co_await request`.
#include <memory>

#include "engine/core/Routine.h"

namespace gs {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return mDone; }
    // 0 to 1; 1 once done.
    float Progress() const { return mDone ? 1.0f : mProgress; }
    // The frame in which it completed (valid once done).
    long long CompletedFrame() const { return mCompletedFrame; }

    // Routines: co_await request.
    AsyncWait operator co_await() { return AsyncWait{shared_from_this()}; }

protected:
    // Called by the world once per frame, on the main thread, until it
    // returns true. The first call comes in the frame after the request was
    // made.
    virtual bool Step() = 0;
    void SetProgress(float p) { mProgress = p; }

private:
    friend class World;
    bool mDone = false;
    long long mCompletedFrame = 0;
    float mProgress = 0.0f;
};

}  // namespace gs
