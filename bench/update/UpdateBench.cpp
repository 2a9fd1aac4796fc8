// The hot update's three heavy steps against the standard tools, in one run:
//   download of a 256 MiB pack from nginx on loopback  vs  curl -s -o
//   (with the longest frame of the 60 fps loop that drives it)
//   unpacking a 256 MiB archive of 2,000 files          vs  unzip -qq -o
//   MD5 of the 256 MiB pack                              vs  md5sum
// Ratios are throughput ours / anchor (anchor time / our time), the median
// of alternating rounds. The data is made in a temporary directory.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "peers/NginxPeer.h"
#include "shell/LogManager.h"
#include "update/FileMd5.h"
#include "update/HttpDownload.h"
#include "update/ZipHandler.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kPackBytes = 256u << 20;
constexpr int kFiles = 2000;
constexpr int kRounds = 5;

double Seconds(const std::function<void()>& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Shell(const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
        std::exit(1);
    }
}

// Bytes that compress about as well as game assets do: some runs of text,
// some noise.
std::string Content(std::mt19937_64& gen, std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t v = gen();
        bool noise = (i / 4096) % 8 != 0;
        for (std::size_t k = 0; k < 8 && i + k < n; ++k)
            s[i + k] = noise ? static_cast<char>(v >> (8 * k)) : static_cast<char>('a' + (v >> (8 * k)) % 16);
    }
    return s;
}

void WriteZip(const fs::path& out, std::mt19937_64& gen) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_zip_set_compression_deflate(a);
    archive_write_open_filename(a, out.string().c_str());
    // One block in eight compresses: the archive comes out near 256 MiB.
    const std::size_t each = kPackBytes / kFiles * 51 / 50;
    for (int i = 0; i < kFiles; ++i) {
        std::string data = Content(gen, each);
        std::string name = "dir" + std::to_string(i % 40) + "/file" + std::to_string(i) + ".bin";
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
        archive_write_header(a, e);
        archive_write_data(a, data.data(), data.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Print(const char* label, double ratio, double goal) {
    std::printf("ratio %s: ours / anchor throughput = %.3f  (goal >= %.2f: %s)\n", label, ratio, goal,
                ratio >= goal ? "met" : "NOT met");
}

// Downloads `url` to `dest` through HttpDownload while a 60 fps loop drains
// the main thread; returns the seconds it took, the longest frame in `worst`.
double OurDownload(const std::string& url, const std::string& dest, double& worst) {
    fs::remove(fs::path(gs::Application::PersistentDataDir()) / "resources" / dest);
    gs::HttpDownload dl(url, dest, "bench");
    bool done = false, ok = false;
    dl.mOnResult = [&](bool success, const std::string&) {
        done = true;
        ok = success;
    };
    auto t0 = Clock::now();
    dl.Start();
    auto next = t0;
    while (!done) {
        auto f0 = Clock::now();
        gs::MainThreadQueue::Main().Drain();
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - f0).count());
        next += std::chrono::nanoseconds(1'000'000'000 / 60);
        if (!done) std::this_thread::sleep_until(next);
    }
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!ok) {
        std::fprintf(stderr, "download failed\n");
        std::exit(1);
    }
    return s;
}

}  // namespace

int main() {
    if (gs::peers::NginxPeer::FindBinary().empty()) {
        std::printf("skipped: nginx is not installed\n");
        return 0;
    }
    fs::path tmp = fs::temp_directory_path() / ("gs-update-bench-" + std::to_string(::getpid()));
    fs::create_directories(tmp / "www");
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    } cleanup{tmp};
    gs::Application::SetPersistentDataDir((tmp / "data").string());
    gs::LogManager::GetInstance();

    std::mt19937_64 gen(42);
    const fs::path pack = tmp / "www/pack.zip";
    WriteZip(pack, gen);
    std::printf("pack: %d files, %.1f MiB\n", kFiles, static_cast<double>(fs::file_size(pack)) / (1 << 20));

    const char* src = std::getenv("GS_SOURCE_DIR");
    fs::path conf = fs::path(src ? src : GS_SOURCE_DIR_FALLBACK) / "tests/peers/nginx/nginx.conf.in";
    gs::peers::NginxPeer nginx(tmp / "www", conf, std::chrono::minutes(10));
    const std::string url = nginx.Url("pack.zip");

    // Download.
    std::vector<double> dl;
    double worst = 0;
    for (int i = 0; i < kRounds; ++i) {
        double anchor = Seconds([&] { Shell("curl -s -o '" + (tmp / "curl.zip").string() + "' '" + url + "'"); });
        double ours = OurDownload(url, "temp/pack.zip", worst);
        dl.push_back(anchor / ours);
    }
    Print("download vs curl", Median(dl), 0.9);
    std::printf("longest frame while downloading: %.1f ms (goal <= 50 ms: %s)\n", worst * 1000,
                worst <= 0.050 ? "met" : "NOT met");

    // Unpacking.
    std::vector<double> uz;
    for (int i = 0; i < kRounds; ++i) {
        fs::remove_all(tmp / "u1");
        fs::remove_all(tmp / "u2");
        fs::create_directories(tmp / "u1");
        double anchor = Seconds([&] { Shell("unzip -qq -o '" + pack.string() + "' -d '" + (tmp / "u1").string() + "'"); });
        double ours = Seconds([&] { gs::ZipHandler::GetInstance().UnpackAll(pack.string(), (tmp / "u2").string(), {}); });
        uz.push_back(anchor / ours);
    }
    Print("unpack vs unzip", Median(uz), 1.0);

    // Digest.
    std::vector<double> md;
    for (int i = 0; i < kRounds; ++i) {
        double anchor = Seconds([&] { Shell("md5sum '" + pack.string() + "' > /dev/null"); });
        double ours = Seconds([&] {
            if (!gs::FileMd5::Compute(pack.string())) std::exit(1);
        });
        md.push_back(anchor / ours);
    }
    Print("md5 vs md5sum", Median(md), 0.9);
    return 0;
}
