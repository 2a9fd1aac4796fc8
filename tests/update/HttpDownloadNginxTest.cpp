// The download against a production web server: nginx on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "peers/NginxPeer.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"
#include "update/HttpDownload.h"

namespace gs {
namespace {

using namespace std::chrono_literals;

// No world ticks in this test, so the queue is drained by hand to let the callbacks run. The count
// covers all results so far, which is why the second download waits for 2. Gives false when 30
// seconds pass without enough results.
bool Await(const std::vector<bool>& results, std::size_t n) {
    auto end = std::chrono::steady_clock::now() + 30s;
    while (results.size() < n && std::chrono::steady_clock::now() < end) {
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(1ms);
    }
    return results.size() == n;
}

TEST(HttpDownloadNginx, DownloadsAndResumesARange) {
    if (peers::NginxPeer::FindBinary().empty()) GTEST_SKIP() << "nginx is not installed";
    test::TempDir data, served;
    Application::SetPersistentDataDir(data.str());
    LogManager::ResetForTests();
    MainThreadQueue::Main().Drain();

    std::mt19937 gen(3);
    std::string body(3u << 20, '\0');
    // The 3 MiB (3145728 bytes) are pseudo-random, so a block that is lost, repeated or written at
    // a wrong offset makes the final comparison fail. The fixed seed gives the same bytes on every
    // run.
    for (auto& c : body) c = static_cast<char>(gen());
    test::WriteFile(served.path() / "packs" / "p.zip", body);
    peers::NginxPeer nginx(served.path(), test::SourceDir() / "tests/peers/nginx/nginx.conf.in");

    // Both downloads report into this one vector: index 0 is the whole download, index 1 the
    // resumed one.
    std::vector<bool> results;
    auto onResult = [&](bool ok, const std::string&) { results.push_back(ok); };

    HttpDownload whole(nginx.Url("packs/p.zip"), "temp/whole.zip", "whole");
    whole.mOnResult = onResult;
    whole.Start();
    ASSERT_TRUE(Await(results, 1));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(whole.mTotalLength, static_cast<int>(body.size()));
    EXPECT_TRUE(test::ReadFile(data.path() / "resources/temp/whole.zip") == body);

    // As after a failure at byte 1000000: the rest comes as a range.
    test::WriteFile(data.path() / "resources/temp/part.zip", body.substr(0, 1000000));
    HttpDownload part(nginx.Url("packs/p.zip"), "temp/part.zip", "part");
    part.mOnResult = onResult;
    // This count must equal the bytes just put on disk. Continue() asks from here and appends, so
    // the remaining 2145728 bytes have to join up exactly with the first 1000000.
    part.mCurLength = 1000000;
    part.Continue();
    ASSERT_TRUE(Await(results, 2));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(part.mCurLength, static_cast<int>(body.size()));
    EXPECT_TRUE(test::ReadFile(data.path() / "resources/temp/part.zip") == body);
    // It came as a range, not as the whole file again.
    EXPECT_EQ(test::ReadFile(data.path() / "resources/game.log").find("ignored the range"), std::string::npos);
}

}  // namespace
}  // namespace gs
