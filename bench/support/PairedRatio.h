#pragma once
// Paired timing: a hot path ("ours") beside its anchor, in one run.
//
// Method. Each side runs in blocks of many back-to-back iterations (at least
// 100, and long enough to last a few milliseconds), so that what is timed is
// the steady state: caches, branch predictors and the allocator hold that
// side's working set, not the other side's. Timing one iteration of each
// side in turn flatters whichever side runs second on the other's warm state
// (or cold state), and on this code that error is larger than the effects
// being measured. The blocks interleave (anchor, ours, ours, anchor, ...:
// the order flips every pair), so a change of load on the shared machine hits
// both sides alike; each pair gives one ratio, and the median of at least 20
// is the figure, with the smallest and largest beside it. The method checks
// itself: the anchor timed against itself must come out at 1.00 +- 0.03
// (CheckMethod prints that line in each program).
//
// Longer operations (a download, a whole file, a child process) run one at a
// time per round, alternating which side goes first: PairedRounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace gs::bench {

// Runs the registered Google Benchmark rows (with the options it takes on the
// command line); the caller then prints its paired ratios.
inline void RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// The spread of per-pair ratios.
struct Spread {
    double min = 0, median = 0, max = 0;

    // The reciprocal: time ratios to speed ratios and back.
    Spread Inverse() const { return {1 / max, 1 / median, 1 / min}; }
};

inline Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {};
    return {v.front(), v[v.size() / 2], v.back()};
}

struct BlockOptions {
    int blocks = 21;             // pairs of blocks: at least 20 a side, odd for a clean median
    int minIterations = 100;     // per block
    double minBlockSeconds = 0.004;
};

namespace detail {
using Clock = std::chrono::steady_clock;

template <class F>
double TimeBlock(F& f, long iterations) {
    const auto t0 = Clock::now();
    for (long i = 0; i < iterations; ++i) f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}
}  // namespace detail

// The per-pair ratios of ours' block time to the anchor's (lower is better
// for ours).
template <class Ours, class Anchor>
Spread TimeRatio(Ours&& ours, Anchor&& anchor, BlockOptions opt = {}) {
    // Warm both sides, then size the blocks from the slower of the two.
    detail::TimeBlock(anchor, 3);
    detail::TimeBlock(ours, 3);
    const double one = std::max(detail::TimeBlock(anchor, 5), detail::TimeBlock(ours, 5)) / 5;
    long iterations = opt.minIterations;
    if (one > 0) iterations = std::max<long>(iterations, static_cast<long>(std::ceil(opt.minBlockSeconds / one)));
    detail::TimeBlock(anchor, iterations);  // a first block of each to settle
    detail::TimeBlock(ours, iterations);
    std::vector<double> ratios;
    for (int b = 0; b < opt.blocks; ++b) {
        double a, o;
        if (b % 2 == 0) {
            a = detail::TimeBlock(anchor, iterations);
            o = detail::TimeBlock(ours, iterations);
        } else {
            o = detail::TimeBlock(ours, iterations);
            a = detail::TimeBlock(anchor, iterations);
        }
        ratios.push_back(o / a);
    }
    return SpreadOf(std::move(ratios));
}

// The same as throughput: anchor time / our time (higher is better for ours).
template <class Ours, class Anchor>
Spread SpeedRatio(Ours&& ours, Anchor&& anchor, BlockOptions opt = {}) {
    return TimeRatio(ours, anchor, opt).Inverse();
}

// For operations long enough to time one at a time (tenths of a second and
// more): `rounds` pairs, the first side alternating. Ratio of our time to the
// anchor's. `prepare` runs untimed before every timed call, for resetting
// what a side consumes (a file to delete, a directory to empty), so both
// start from the same state.
template <class Ours, class Anchor, class Prepare>
Spread PairedRounds(Ours&& ours, Anchor&& anchor, int rounds, Prepare&& prepare) {
    std::vector<double> ratios;
    const auto time = [&](auto& f) {
        prepare();
        const auto t0 = detail::Clock::now();
        f();
        return std::chrono::duration<double>(detail::Clock::now() - t0).count();
    };
    for (int r = 0; r < rounds; ++r) {
        double a, o;
        if (r % 2 == 0) {
            a = time(anchor);
            o = time(ours);
        } else {
            o = time(ours);
            a = time(anchor);
        }
        ratios.push_back(o / a);
    }
    return SpreadOf(std::move(ratios));
}

// "ratio LABEL: ours / anchor time  min .. median .. max  (goal <= G: met)";
// the goal is judged on the median.
inline void PrintTimeRatio(const char* label, Spread s, double goal) {
    std::printf("ratio %s: ours / anchor time = %.3f  (min %.3f, max %.3f)  (goal <= %.2f: %s)\n", label, s.median,
                s.min, s.max, goal, s.median <= goal ? "met" : "NOT met");
}

// "ratio LABEL: ours / anchor speed ..."; `s` is a speed ratio (anchor time /
// our time); goal >= G.
inline void PrintSpeedRatio(const char* label, Spread s, double goal) {
    std::printf("ratio %s: ours / anchor speed = %.3f  (min %.3f, max %.3f)  (goal >= %.2f: %s)\n", label, s.median,
                s.min, s.max, goal, s.median >= goal ? "met" : "NOT met");
}

// A ratio shown for information, without a goal.
inline void PrintInfoRatio(const char* label, Spread s) {
    std::printf("for comparison, %s = %.3f  (min %.3f, max %.3f)\n", label, s.median, s.min, s.max);
}

// Prints the anchor timed against itself, which must come out at 1.00 +-
// 0.03 for the program's other ratios to mean anything.
inline void PrintMethodCheck(const char* label, Spread s) {
    std::printf("method check, %s against itself: %.3f  (min %.3f, max %.3f)  (must be 1.00 +- 0.03: %s)\n", label,
                s.median, s.min, s.max, std::fabs(s.median - 1) <= 0.03 ? "ok" : "NOT ok, the figures are noise");
}

// The check for TimeRatio's blocks.
template <class Anchor>
void CheckMethod(const char* label, Anchor&& anchor, BlockOptions opt = {}) {
    PrintMethodCheck(label, TimeRatio(anchor, anchor, opt));
}

}  // namespace gs::bench
