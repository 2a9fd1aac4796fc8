// RC4 in place on 16 KiB blocks: ours against nettle's arcfour.
#include <benchmark/benchmark.h>
#include <nettle/arcfour.h>

#include <vector>

#include "PairedRatio.h"
#include "net/ARCFourSecurity.h"

namespace {

// Times RC4 over one 16 KiB buffer a side, first as two Google Benchmark rows and then as paired
// blocks whose median speed ratio is printed. Both sides set their key once, outside the timed
// code, so key setup is not in the figures and the cipher state runs on from call to call. The
// rows and main build their own ciphers and buffers, so no state carries over between them.
constexpr int32_t kBlock = 16 * 1024;
const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_Rc4Ours(benchmark::State& state) {
    Authc::ARCFourSecurity rc4;
    rc4.SetParameter(Authc::Octets(kKey, 16));
    Authc::Octets block(kBlock);
    block.Length(kBlock);
    for (auto _ : state) {
        rc4.Update(block);
        benchmark::DoNotOptimize(block.Buffer());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Rc4Ours);

void BM_Rc4Nettle(benchmark::State& state) {
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, 16, kKey);
    std::vector<uint8_t> block(kBlock);
    for (auto _ : state) {
        arcfour_crypt(&ctx, block.size(), block.data(), block.data());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Rc4Nettle);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    Authc::ARCFourSecurity rc4;
    rc4.SetParameter(Authc::Octets(kKey, 16));
    Authc::Octets block(kBlock);
    block.Length(kBlock);
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, 16, kKey);
    std::vector<uint8_t> raw(kBlock);
    const auto ours = [&] {
        rc4.Update(block);
        benchmark::DoNotOptimize(block.Buffer());
    };
    const auto nettle = [&] {
        arcfour_crypt(&ctx, raw.size(), raw.data(), raw.data());
        benchmark::DoNotOptimize(raw.data());
    };
    gs::bench::CheckMethod("nettle's arcfour", nettle);
    // The goal is judged on the median: 1.02 prints as met and 0.98 as NOT met, but the exit code
    // is 0 either way.
    gs::bench::PrintSpeedRatio("rc4 ours / nettle (bytes/s, 16 KiB in place)", gs::bench::SpeedRatio(ours, nettle),
                               1.0);
    return 0;
}
