#pragma once
// Where the frame loop takes its time from: real time for a running game, a
// fixed step for tests and headless runs.
#include <chrono>

namespace gs {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() = 0;
    // Called once per frame before Now(); a stepping clock advances here.
    virtual void BeginFrame() {}
};

class SteadyClock : public Clock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// Advances by `step` seconds every frame (the first frame included).
class FixedStepClock : public Clock {
public:
    explicit FixedStepClock(double step) : mStep(step) {}
    double Now() override { return mNow; }
    void BeginFrame() override { mNow += mStep; }
    void SetStep(double step) { mStep = step; }
    // Moves time without a frame (tests of real-time rules).
    void Advance(double seconds) { mNow += seconds; }

private:
    double mStep;
    double mNow = 0.0;
};

}  // namespace gs
