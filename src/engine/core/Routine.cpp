/*
 * Implements the waits of routines. Each await_suspend leaves a condition and the current frame
 * number in the waiting routine's promise, for the world to test in later frames.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/AsyncOperation.h"
#include "engine/core/World.h"

namespace gs {

// Rethrows to get at the message. The coroutine then reaches final_suspend, which sets done, so a
// routine awaiting this one still continues.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        World::ReportFailure(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        World::ReportFailure("routine ended by an unknown exception");
    }
}

namespace {
void Wait(Routine::Handle h, std::function<bool()> ready) {
    h.promise().ready = std::move(ready);
    h.promise().waitFrame = World::Main().FrameCount();
}
}  // namespace

void Routine::await_suspend(Handle awaiting) {
    // The condition holds the shared state, not the handle, so it stays valid after the child is
    // handed over and its frame destroyed.
    auto state = mHandle.promise().state;
    Wait(awaiting, [state] { return state->done; });
    World& w = World::Main();
    w.StartRoutine(w.CurrentRoutineOwner(), std::move(*this));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Wait(h, [] { return true; });
}

void WaitUntil::await_suspend(Routine::Handle h) { Wait(h, std::move(pred)); }

void AsyncWait::await_suspend(Routine::Handle h) {
    auto req = std::move(op);
    // Not in the frame it completed in: its waiter sees it done a frame later.
    Wait(h, [req] { return req->IsDone() && req->CompletedFrame() < World::Main().FrameCount(); });
}

}  // namespace gs
