// MPPC decompression of text compressed by our compressor, against zlib
// inflate of the same text compressed at level 6; both in output bytes/s.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "net/MPPCDecompress.h"
#include "peers/MppcCompressor.h"

namespace {

// Prepares one text of exactly 1 MiB, compresses it both ways, and times only the way back.
// Text(), Mppc() and Deflated() each compute their result on the first call and keep it, the last
// two working from Text(). DecompressAll feeds the MPPC stream block by block through a buffer the
// caller reuses, while InflateAll takes the zlib stream in a single call. Both benchmarks count
// the uncompressed size as bytes processed, so their rates compare directly although the
// compressed sizes differ.
constexpr size_t kTextSize = 1 << 20;
constexpr size_t kMessage = 4096;  // the compressor ends a message every 4 KiB
constexpr size_t kBlock = 16 * 1024;  // compressed bytes per Update, as a socket read

// About 1 MiB of English: the system's licence texts, else generated words.
std::string LoadText() {
    std::string text;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error_code overload a missing directory gives an empty range instead of an
    // exception, and the generated words below then supply the text.
    for (const auto& e : std::filesystem::directory_iterator("/usr/share/common-licenses", ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
    // Directory order is unspecified; sorting gives the same text on every run over the same
    // files.
    std::sort(files.begin(), files.end());
    // The size is tested only between rounds, so a round appends every file. Files totalling 300
    // KiB take four rounds to reach 1200 KiB, and the resize below cuts that to 1024 KiB.
    for (int round = 0; round < 16 && text.size() < kTextSize && !files.empty(); ++round)
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            // The last read of a file usually comes up short and fails, so gcount decides whether
            // bytes remain: a 5000-byte file gives 4096, then 904.
            char chunk[4096];
            while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
        }
    if (text.size() < kTextSize) {
        static const char* words[] = {"the ", "of ", "and ", "to ", "in ", "player ", "guild ", "battle ",
                                      "reward ", "is ", "a ", "for ", "with ", "level ", "quest ", ".\n"};
        // The fixed seed makes the generated words the same on every run.
        std::mt19937 rng(1);
        while (text.size() < kTextSize) text += words[rng() % 16];
    }
    text.resize(kTextSize);
    return text;
}

const std::string& Text() {
    static const std::string text = LoadText();
    return text;
}

const std::vector<uint8_t>& Mppc() {
    static const std::vector<uint8_t> out = [] {
        gs::peers::MppcCompressor c;
        std::vector<uint8_t> o;
        const auto* p = reinterpret_cast<const uint8_t*>(Text().data());
        // 1 MiB in 4 KiB messages makes 256 calls, all through one compressor and into one stream.
        for (size_t at = 0; at < Text().size(); at += kMessage)
            c.Compress(p + at, std::min(kMessage, Text().size() - at), o);
        return o;
    }();
    return out;
}

const std::vector<uint8_t>& Deflated() {
    static const std::vector<uint8_t> out = [] {
        // n goes in as the capacity, the worst case for this input, and compress2 replaces it with
        // the real size, to which the vector is then trimmed.
        uLongf n = compressBound(Text().size());
        std::vector<uint8_t> o(n);
        compress2(o.data(), &n, reinterpret_cast<const Bytef*>(Text().data()), Text().size(), 6);
        o.resize(n);
        return o;
    }();
    return out;
}

// Decompresses the whole stream, fed in socket-sized blocks; returns the output size.
size_t DecompressAll(Authc::Octets& block) {
    const auto& in = Mppc();
    // One decompressor serves the whole stream because the 16 KiB blocks ignore message
    // boundaries, so its state must carry over from one Update to the next. Each pass needs a new
    // one, as the stream starts again from its beginning.
    Authc::MPPCDecompress d;
    size_t produced = 0;
    for (size_t at = 0; at < in.size(); at += kBlock) {
        const size_t n = std::min(kBlock, in.size() - at);
        // Refilling block by copy leaves the stream from Mppc() intact for the next pass; the copy
        // is part of the measured time.
        block.Clear();
        block.Insert(in.data() + at, static_cast<int32_t>(n));
        produced += static_cast<size_t>(d.Update(block).Length());
        benchmark::DoNotOptimize(block.Buffer());
    }
    return produced;
}

// Inflates the whole zlib stream into out; false on a zlib failure.
bool InflateAll(std::vector<uint8_t>& out) {
    const auto& in = Deflated();
    // Zeroing leaves zalloc, zfree and opaque null, which makes zlib use its default allocator;
    // they must be set before inflateInit.
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH expects all the output to fit in one call, so out must hold at least Text().size()
    // bytes; with less room the result is not Z_STREAM_END and the function returns false.
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    benchmark::DoNotOptimize(out.data());
    return rc == Z_STREAM_END;
}

void BM_MppcDecompress(benchmark::State& state) {
    const auto& in = Mppc();
    Authc::Octets block(static_cast<int32_t>(kBlock * 4));
    size_t produced = 0;
    for (auto _ : state) produced = DecompressAll(block);
    // Checks the size from the last pass only, not the contents.
    if (produced != Text().size()) state.SkipWithError("MPPC round trip lost bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
    // Uncompressed over compressed size: 2.0 would mean the stream is half as long as the text.
    state.counters["ratio"] = static_cast<double>(Text().size()) / static_cast<double>(in.size());
}
BENCHMARK(BM_MppcDecompress)->Unit(benchmark::kMicrosecond);

void BM_ZlibInflate(benchmark::State& state) {
    const auto& in = Deflated();
    std::vector<uint8_t> out(Text().size());
    for (auto _ : state)
        if (!InflateAll(out)) state.SkipWithError("inflate failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
    state.counters["ratio"] = static_cast<double>(Text().size()) / static_cast<double>(in.size());
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    Authc::Octets block(static_cast<int32_t>(kBlock * 4));
    // Sized once outside the timed lambdas, so neither side pays for allocating its caller's
    // buffer.
    std::vector<uint8_t> out(Text().size());
    const auto mppc = [&] { DecompressAll(block); };
    const auto zlib = [&] { InflateAll(out); };
    gs::bench::CheckMethod("zlib's inflate", zlib);
    gs::bench::PrintSpeedRatio("mppc decompress / zlib inflate (output bytes/s)", gs::bench::SpeedRatio(mppc, zlib),
                               0.7);
    return 0;
}
