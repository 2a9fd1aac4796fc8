// The hot update's three heavy steps against the standard tools, in one run:
//   download of a 256 MiB pack from nginx on loopback  vs  curl -s -o
//   (while a 60 fps frame loop drives ours: its longest frame is shown)
//   unpacking a 256 MiB archive of 2,000 files          vs  unzip -qq -o
//   MD5 of the 256 MiB pack                              vs  md5sum
// Every round gives both sides the same fresh start (the target file
// deleted, the target directory emptied) before its clock starts; rounds
// alternate which side goes first. Ratios are speeds, ours / anchor (anchor
// time / our time): median, min and max over the rounds. The data is made
// in a temporary directory.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchTools.h"
#include "PairedRatio.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "peers/NginxPeer.h"
#include "shell/LogManager.h"
#include "update/FileMd5.h"
#include "update/HttpDownload.h"
#include "update/ZipHandler.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPackBytes = 256u << 20;
constexpr int kFiles = 2000;
constexpr int kRounds = 11;

void WriteZip(const fs::path& out, std::mt19937_64& gen) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_zip_set_compression_deflate(a);
    archive_write_open_filename(a, out.string().c_str());
    // One block in eight compresses: the archive comes out near 256 MiB.
    const std::size_t each = kPackBytes / kFiles * 51 / 50;
    for (int i = 0; i < kFiles; ++i) {
        std::string data = gs::bench::AssetLikeBytes(gen, each);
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

// Downloads `url` to `dest` through HttpDownload while a 60 fps loop drains
// the main thread; the longest frame goes to `worst`.
void OurDownload(const std::string& url, const std::string& dest, double& worst) {
    gs::HttpDownload dl(url, dest, "bench");
    bool done = false, ok = false;
    dl.mOnResult = [&](bool success, const std::string&) {
        done = true;
        ok = success;
    };
    dl.mOnProgress = [](int, int, const std::string&) {};
    dl.Start();
    worst = std::max(worst, gs::bench::RunFramesUntil([] { gs::MainThreadQueue::Main().Drain(); }, [&] { return done; },
                                                      std::chrono::minutes(5)));
    if (!ok) {
        std::fprintf(stderr, "download failed\n");
        std::exit(1);
    }
}

}  // namespace

int main() {
    if (gs::peers::NginxPeer::FindBinary().empty()) {
        std::printf("skipped: nginx is not installed\n");
        return 0;
    }
    const gs::bench::ScratchDir scratch("update-bench");
    const fs::path& tmp = scratch.Path();
    fs::create_directories(tmp / "www");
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

    // Download: both targets deleted before either clock starts.
    const fs::path ourFile = fs::path(gs::Application::PersistentDataDir()) / "resources/temp/pack.zip";
    const fs::path curlFile = tmp / "curl/pack.zip";
    fs::create_directories(curlFile.parent_path());
    double worst = 0;
    auto fresh = [&] {
        fs::remove(ourFile);
        fs::remove(curlFile);
        gs::bench::WriteBack();
    };
    auto ours = [&] { OurDownload(url, "temp/pack.zip", worst); };
    auto curl = [&] { gs::bench::Shell("curl -s -o '" + curlFile.string() + "' '" + url + "'"); };
    gs::bench::PrintMethodCheck("curl", gs::bench::PairedRounds(curl, curl, kRounds, fresh));
    gs::bench::PrintSpeedRatio("download vs curl", gs::bench::PairedRounds(ours, curl, kRounds, fresh).Inverse(), 0.9);
    std::printf("longest frame while downloading: %.1f ms (goal <= 16 ms: %s)\n", worst * 1000,
                worst <= 0.016 ? "met" : "NOT met");
    fresh();

    // Unpacking into emptied directories.
    const fs::path ourDir = tmp / "u-ours", toolDir = tmp / "u-unzip";
    auto empty = [&] {
        fs::remove_all(ourDir);
        fs::remove_all(toolDir);
        fs::create_directories(ourDir);
        fs::create_directories(toolDir);
        gs::bench::WriteBack();
    };
    auto unpack = [&] { gs::ZipHandler::GetInstance().UnpackAll(pack.string(), ourDir.string(), {}); };
    auto unzip = [&] { gs::bench::Shell("unzip -qq -o '" + pack.string() + "' -d '" + toolDir.string() + "'"); };
    gs::bench::PrintSpeedRatio("unpack vs unzip -qq", gs::bench::PairedRounds(unpack, unzip, kRounds, empty).Inverse(),
                               1.5);
    fs::remove_all(ourDir);
    fs::remove_all(toolDir);

    // Digest.
    auto md5 = [&] {
        if (!gs::FileMd5::Compute(pack.string())) std::exit(1);
    };
    auto md5sum = [&] { gs::bench::Shell("md5sum '" + pack.string() + "' > /dev/null"); };
    auto none = [] {};
    gs::bench::PrintSpeedRatio("md5 vs md5sum", gs::bench::PairedRounds(md5, md5sum, kRounds, none).Inverse(), 0.95);
    return 0;
}
