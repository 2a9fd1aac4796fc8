#pragma once
// One process-wide instance per manager type, made on first use and kept
// until the process ends.
//
// GetInstance takes no lock: managers are first asked for on the main thread
// during start-up. A constructor that throws stores nothing, so the next
// GetInstance tries again. ResetForTests exists for tests alone.
namespace gs {

template <class T>
class Singleton {
public:
    // The instance, constructed with T's parameterless constructor on first use.
    static T& GetInstance() {
        if (!mInstance) {
            T* made = new T();  // stored only once the constructor has returned
            mInstance = made;
        }
        return *mInstance;
    }

    // The instance or nullptr; never constructs.
    static T* GetInstanceNotCreate() { return mInstance; }

    // Tests only: drop the instance so the next GetInstance builds a fresh one.
    static void ResetForTests() {
        delete mInstance;
        mInstance = nullptr;
    }

protected:
    Singleton() = default;

private:
    // Deliberately never deleted outside tests: managers outlive every
    // static destructor that might still log or call them at exit.
    static inline T* mInstance = nullptr;
};

}  // namespace gs
