#pragma once
// RatioReporter: the console reporter, remembering each benchmark's rates so
// that main can print a hot path's ratio to its anchor after the run. With
// repetitions the median is kept: this machine is shared, and one slow
// repetition should not decide a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gs::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
            auto& r = rates[run.run_name.function_name];
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end()) r.bytes = it->second.value;
            if (auto it = run.counters.find("items_per_second"); it != run.counters.end()) r.items = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Bytes(const std::string& name) const { return Find(name).bytes; }
    double Items(const std::string& name) const { return Find(name).items; }

    // Prints "ratio NAME: ours / anchor = R (goal G)".
    void PrintRatio(const char* label, double ours, double anchor, double goal) const {
        const double ratio = anchor > 0 ? ours / anchor : 0;
        std::printf("ratio %s = %.3f", label, ratio);
        if (goal > 0) std::printf("  (goal >= %.2f: %s)", goal, ratio >= goal ? "met" : "NOT met");
        std::printf("\n");
    }

    // Times ours and anchor alternately, round after round, and returns the
    // median of anchor time / ours time: on a shared machine a load change
    // then hits both sides of a pair alike.
    static double PairedSpeedRatio(const std::function<void()>& ours, const std::function<void()>& anchor,
                                   int rounds = 31) {
        using Clock = std::chrono::steady_clock;
        const auto time = [](const std::function<void()>& f) {
            const auto t0 = Clock::now();
            f();
            return std::chrono::duration<double>(Clock::now() - t0).count();
        };
        ours();
        anchor();
        std::vector<double> ratios;
        for (int i = 0; i < rounds; ++i) {
            const double a = time(anchor);
            const double o = time(ours);
            ratios.push_back(a / o);
        }
        std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
        return ratios[static_cast<size_t>(rounds / 2)];
    }

    static void PrintPaired(const char* label, double ratio, double goal) {
        std::printf("ratio %s, paired median = %.3f", label, ratio);
        if (goal > 0) std::printf("  (goal >= %.2f: %s)", goal, ratio >= goal ? "met" : "NOT met");
        std::printf("\n");
    }

private:
    struct Rates {
        double bytes = 0;
        double items = 0;
    };
    Rates Find(const std::string& name) const {
        auto it = rates.find(name);
        return it == rates.end() ? Rates{} : it->second;
    }
    std::map<std::string, Rates> rates;
};

}  // namespace gs::bench
