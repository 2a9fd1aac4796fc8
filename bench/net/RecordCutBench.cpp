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

void BM_CutRecords(benchmark::State& state) {
    Authc::Octets buffer = Stream();
    const int32_t length = buffer.Length();
    std::vector<Authc::Protocol> records;
    records.reserve(kRecords);
    for (auto _ : state) {
        // The buffer holds whole frames only, so Cut moves no bytes and the
        // storage still holds the stream when the length is put back.
        buffer.Length(length);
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
    Authc::Octets buffer = Stream();
    const int32_t length = buffer.Length();
    std::vector<Authc::Protocol> records;
    records.reserve(kRecords);
    std::vector<uint8_t> out(static_cast<size_t>(length));
    const auto cut = [&] {
        buffer.Length(length);
        records.clear();
        if (Authc::Protocol::Cut(buffer, records) || records.size() != kRecords) std::abort();
        benchmark::DoNotOptimize(records.data());
    };
    const auto copy = [&] {
        std::memcpy(out.data(), buffer.Buffer(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    };
    gs::bench::CheckMethod("memcpy", copy);
    gs::bench::PrintInfoRatio("record cut / memcpy speed (64-byte records)", gs::bench::SpeedRatio(cut, copy));
    return 0;
}
