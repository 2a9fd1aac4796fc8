// Cutting 64-byte records out of a receive buffer, against memcpy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "PairedRatio.h"
#include "net/Protocol.h"

namespace {

constexpr int kRecords = 1024;
constexpr int kFrame = 64;

Authc::Octets Stream() {
    Authc::Octets out;
    const std::vector<uint8_t> payload(kFrame - Authc::Protocol::kHeaderBytes - 9, 0x5A);
    const Authc::Protocol p("Game.Move", Authc::Octets(payload.data(), static_cast<int32_t>(payload.size())));
    for (int i = 0; i < kRecords; ++i) p.EncodeTo(out);
    return out;
}

// The records are slices of the buffer they are cut from, and the buffer
// moves on to storage of its own: every cut starts from a fresh copy of the
// stream, and that copy is part of the time.
void BM_CutRecords(benchmark::State& state) {
    const Authc::Octets stream = Stream();
    std::vector<Authc::Protocol> records;
    records.reserve(kRecords);
    for (auto _ : state) {
        Authc::Octets buffer = stream;
        records.clear();
        if (Authc::Protocol::Cut(buffer, records) || records.size() != kRecords) state.SkipWithError("cut failed");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * kRecords * kFrame);
}
BENCHMARK(BM_CutRecords);

void BM_Memcpy(benchmark::State& state) {
    const Authc::Octets buffer = Stream();
    std::vector<uint8_t> out(static_cast<size_t>(buffer.Length()));
    for (auto _ : state) {
        std::memcpy(out.data(), buffer.Buffer(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * kRecords * kFrame);
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    const Authc::Octets stream = Stream();
    std::vector<Authc::Protocol> records;
    records.reserve(kRecords);
    std::vector<uint8_t> out(static_cast<size_t>(stream.Length()));
    const auto cut = [&] {
        Authc::Octets buffer = stream;
        records.clear();
        if (Authc::Protocol::Cut(buffer, records) || records.size() != kRecords) std::abort();
        benchmark::DoNotOptimize(records.data());
    };
    const auto copy = [&] {
        std::memcpy(out.data(), stream.Buffer(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    };
    gs::bench::CheckMethod("memcpy", copy);
    gs::bench::PrintInfoRatio("copy of the stream and record cut / memcpy speed (64-byte records)",
                              gs::bench::SpeedRatio(cut, copy));
    return 0;
}
