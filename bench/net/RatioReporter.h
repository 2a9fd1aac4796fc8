#pragma once
// RatioReporter: the console reporter, remembering each benchmark's rates so
// that main can print a hot path's ratio to its anchor after the run. With
// repetitions the median is kept: this machine is shared, and one slow
// repetition should not decide a ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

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
