#pragma once
// Paired timing for the Lua glue benchmarks: ours and its anchor run
// alternately, round after round, and the median of ours/anchor is kept, so
// a load change on a shared machine hits both sides of a pair alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace gs::bench {

// Runs the registered benchmarks (with the command-line options Google
// Benchmark takes); the caller then prints its paired ratios.
inline void RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

inline double PairedTimeRatio(const std::function<void()>& ours, const std::function<void()>& anchor,
                              int rounds = 41) {
    using Clock = std::chrono::steady_clock;
    auto time = [](const std::function<void()>& f) {
        auto t0 = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (int i = 0; i < 3; ++i) {  // warm caches and the allocator
        ours();
        anchor();
    }
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        double a = time(anchor);
        double o = time(ours);
        ratios.push_back(o / a);
    }
    std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
    return ratios[static_cast<size_t>(rounds / 2)];
}

// Prints "ratio LABEL: ours / anchor time = R (goal <= G: met)".
inline void PrintRatio(const char* label, double ratio, double goal) {
    std::printf("ratio %s: ours / anchor time = %.3f  (goal <= %.2f: %s)\n", label, ratio, goal,
                ratio <= goal ? "met" : "NOT met");
}

}  // namespace gs::bench
