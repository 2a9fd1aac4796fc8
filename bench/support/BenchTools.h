#pragma once
// What the benchmarks that run whole operations share: a scratch directory,
// files written or the program stopped, the command-line tools they compare
// against, data shaped like game assets, and a frame loop at 60 fps.
//
// A benchmark has no use for a side that failed: every helper here prints
// what went wrong and ends the program rather than returning an error.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace gs::bench {

// A directory of the program's own under the temporary directory, removed
// with everything in it when the program leaves its scope.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view name)
        : mPath(std::filesystem::temp_directory_path() /
                ("gs-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(mPath);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// Runs `cmd` through the shell; the program ends when it fails.
inline void Shell(const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
        std::exit(1);
    }
}

// Writes `bytes` to `p`, making its directory; the program ends when it
// cannot.
inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", p.c_str());
        std::exit(1);
    }
}

// Puts everything written so far on disk: called before a round's clock
// starts, so that neither side pays for the other's writes.
inline void WriteBack() { ::sync(); }

// Bytes that compress about as well as game assets do: runs of text in one
// 4 KiB block of eight, noise in the others.
inline std::string AssetLikeBytes(std::mt19937_64& gen, std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; i += 8) {
        const std::uint64_t v = gen();
        const bool noise = (i / 4096) % 8 != 0;
        for (std::size_t k = 0; k < 8 && i + k < n; ++k)
            s[i + k] = noise ? static_cast<char>(v >> (8 * k)) : static_cast<char>('a' + (v >> (8 * k)) % 16);
    }
    return s;
}

// Runs `frame` 60 times a second, as the shell's main loop does, until
// `done()` answers true; answers the longest frame in seconds. The program
// ends when `limit` passes first.
template <class Frame, class Done>
double RunFramesUntil(Frame&& frame, Done&& done, std::chrono::seconds limit) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const auto end = next + limit;
    double longest = 0;
    while (!done()) {
        const auto t0 = Clock::now();
        if (t0 > end) {
            std::fprintf(stderr, "not done after %lld s\n", static_cast<long long>(limit.count()));
            std::exit(1);
        }
        frame();
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
        if (done()) break;  // no frame's wait on the clock once the work is over
        next += std::chrono::nanoseconds(1'000'000'000 / 60);
        std::this_thread::sleep_until(next);
    }
    return longest;
}

}  // namespace gs::bench
