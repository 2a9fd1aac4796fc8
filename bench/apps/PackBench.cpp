// `gameshell pack` of a 100 MB game source tree (2,000 scripts of about
// 12 KB, 1,200 binary assets of 64 KB in 60 asset packs) against `tar cf` of
// the same tree, both whole processes. Every round starts both from a
// removed output; rounds alternate the first side. The ratio is of times,
// ours / tar: median, min and max over the rounds. Also: the output made on
// every core is compared byte for byte with a run on one thread, and the
// one-thread time is shown beside tar's for comparison.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "BenchTools.h"
#include "PairedRatio.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScripts = 2000;
constexpr int kAssets = 1200;
constexpr int kAssetPacks = 60;
constexpr int kRounds = 11;

std::string Script(std::mt19937_64& gen, int i) {
    std::string s = "-- generated module " + std::to_string(i) + "\nlocal M = {}\n";
    for (int line = 0; s.size() < 12000; ++line)
        s += "function M.f" + std::to_string(line) + "(x) return x * " + std::to_string(gen() % 1000) + " + \"" +
             std::to_string(gen()) + "\" end\n";
    return s + "return M\n";
}

std::string Binary(std::mt19937_64& gen, std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint64_t v = gen();
        for (int k = 0; k < 8; ++k) s[i + k] = static_cast<char>(v >> (8 * k));
    }
    return s;
}

std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        out[e.path().lexically_relative(root).generic_string()] = ss.str();
    }
    return out;
}

}  // namespace

int main() {
    const gs::bench::ScratchDir scratch("pack-bench");
    const fs::path& tmp = scratch.Path();
    const fs::path src = tmp / "src";
    std::mt19937_64 gen(7);
    std::size_t bytes = 0;
    for (int i = 0; i < kScripts; ++i) {
        std::string s = Script(gen, i);
        bytes += s.size();
        gs::bench::WriteFile(src / "scripts" / ("m" + std::to_string(i % 50)) / ("Module" + std::to_string(i) + ".lua"),
                             s);
    }
    gs::bench::WriteFile(src / "scripts/frameworks/luamain.lua", "function GameInit() end\n");
    for (int p = 0; p < kAssetPacks; ++p)
        gs::bench::WriteFile(src / "packs/assets" / ("p" + std::to_string(p)) / "pack.json", "{}");
    for (int i = 0; i < kAssets; ++i) {
        std::string b = Binary(gen, 64 << 10);
        bytes += b.size();
        gs::bench::WriteFile(
            src / "packs/assets" / ("p" + std::to_string(i % kAssetPacks)) / ("asset" + std::to_string(i) + ".bin"), b);
    }
    gs::bench::WriteFile(src / "version.txt", "1\n");
    std::printf("tree: %d scripts, %d assets, %.1f MB\n", kScripts, kAssets, static_cast<double>(bytes) / 1e6);

    const std::string bin = GS_GAMESHELL_BINARY;
    const fs::path out = tmp / "out", one = tmp / "one", tarFile = tmp / "tree.tar";
    // Each round starts with the last round's files gone and written back,
    // so that neither side pays for the other's writes.
    auto fresh = [&] {
        fs::remove_all(out);
        fs::remove_all(one);
        fs::remove(tarFile);
        gs::bench::WriteBack();
    };
    auto pack = [&] {
        gs::bench::Shell("'" + bin + "' pack '" + src.string() + "' '" + out.string() + "' > /dev/null");
    };
    auto packOne = [&] {
        gs::bench::Shell("'" + bin + "' pack --jobs 1 '" + src.string() + "' '" + one.string() + "' > /dev/null");
    };
    auto tar = [&] { gs::bench::Shell("tar cf '" + tarFile.string() + "' -C '" + src.string() + "' ."); };

    fresh();
    pack();
    packOne();
    const bool same = Tree(out) == Tree(one);
    std::printf("output on every core identical to a one-thread run: %s\n", same ? "yes" : "NO");

    gs::bench::PrintMethodCheck("tar cf", gs::bench::PairedRounds(tar, tar, kRounds, fresh));
    gs::bench::PrintTimeRatio("gameshell pack vs tar cf", gs::bench::PairedRounds(pack, tar, kRounds, fresh), 2.0);
    gs::bench::PrintInfoRatio("gameshell pack --jobs 1 / tar cf time", gs::bench::PairedRounds(packOne, tar, 5, fresh));
    return same ? 0 : 1;
}
