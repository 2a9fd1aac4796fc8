#pragma once
// One process-wide instance per manager type, made on first use and kept
// until the process ends.
//
// The first GetInstance normally runs on the main thread during start-up, but
// a manager first asked for on a socket thread (the log, in a test that never
// started the shell) must not be made twice: creation is guarded, and the
// fast path is one atomic load. A constructor that throws stores nothing, so
// the next GetInstance tries again. ResetForTests exists for tests alone.
#include <atomic>
#include <mutex>

namespace gs {

template <class T>
class Singleton {
public:
    // The instance, constructed with T's parameterless constructor on first use.
    static T& GetInstance() {
        T* p = mInstance.load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard lock(mCreateMutex);
        p = mInstance.load(std::memory_order_relaxed);
        if (!p) {
            p = new T();  // stored only once the constructor has returned
            mInstance.store(p, std::memory_order_release);
        }
        return *p;
    }

    // The instance or nullptr; never constructs.
    static T* GetInstanceNotCreate() { return mInstance.load(std::memory_order_acquire); }

    // Tests only: drop the instance so the next GetInstance builds a fresh one.
    static void ResetForTests() {
        std::lock_guard lock(mCreateMutex);
        delete mInstance.exchange(nullptr);
    }

protected:
    Singleton() = default;

private:
    // Deliberately never deleted outside tests: managers outlive every
    // static destructor that might still log or call them at exit.
    static inline std::atomic<T*> mInstance{nullptr};
    static inline std::mutex mCreateMutex;
};

}  // namespace gs
