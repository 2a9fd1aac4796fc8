#pragma once
// Routines: C++20 coroutines that the world resumes once per frame.
//
//   Routine Load(...) {
//       auto req = AssetBundle::LoadFromFileAsync(path);
//       co_await req;          // resumes in the frame after it has completed
//       co_await NextFrame{};  // resumes in the next frame
//       co_await Child(...);   // the child's first step runs now; resumes
//                              // in a later frame once the child has ended
//   }
//
// Awaiters hand what they hold over to the waiting routine's promise in
// await_suspend, so that an awaiter temporary is empty by the time it is
// destroyed: g++ 12 may destroy a temporary of a co_await expression twice.
// For the same reason, call a child routine in a statement of its own and
// await the named result (`Routine child = Child(args); co_await child;`)
// when its arguments are temporaries with destructors.
//
// A routine is started with Component::StartCoroutine (or World::StartRoutine);
// its first step runs inside that call. A waiting routine is resumed only in
// a frame after the one in which it began to wait, so every wait lasts at
// least one frame. Destroying the owner ends the routine at its waiting point:
// its frame is destroyed (destructors run) and it never resumes.
#include <coroutine>
#include <functional>
#include <memory>

namespace gs {

class AsyncOperation;

struct RoutineState {
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        // Empty when runnable; otherwise true once the wait is over.
        std::function<bool()> ready;
        long long waitFrame = 0;  // frame in which the wait began

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = other.mHandle;
            other.mHandle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine to the scheduler.
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

    // Awaiting a routine starts it (with the awaiting routine's owner) and
    // waits until it has ended.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{pred}: resume in the first later frame where pred() holds.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// co_await on a request: resume in the first later frame where it is done.
struct AsyncWait {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace gs
