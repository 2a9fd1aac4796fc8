#pragma once
// The engine's random source: one generator for the whole game, seeded from
// the system unless a script or the host calls InitState, so a run with a
// fixed seed (and a fixed frame time) repeats itself. Main thread.
#include <cstdint>

namespace gs {

class Random {
public:
    static void InitState(std::int32_t seed);
    // A float in [min, max], both ends included (min and max may be swapped).
    static float Range(float min, float max);
    // An integer in [min, max): max excluded; min when max <= min.
    static int Range(int min, int max);
    // A float in [0, 1], both ends included.
    static float value();
};

}  // namespace gs
