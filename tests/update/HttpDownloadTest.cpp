/*
 * Runs downloads against a loopback HTTP server that can be told to misbehave, and checks the
 * result callback, the progress, the log and the bytes on disk. Start() first asks for the length
 * with a HEAD request and then, if the file on disk has another length, fetches it with a ranged
 * GET; Continue() goes straight to the GET, from the count the download already holds. Callbacks
 * arrive through the main thread queue, so a test has to drain it, mostly through AwaitResult(),
 * before it looks at what they recorded.
 */
#include "update/HttpDownload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "peers/HttpPeer.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using peers::HttpPeer;
namespace fs = std::filesystem;

// The generator is seeded anew on each call, so the same length gives the same bytes.
std::string RandomBytes(std::size_t n) {
    std::mt19937 gen(5);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

class HttpDownloadTest : public ::testing::Test {
protected:
    // The data directory is set before the log manager is reset and created, because Log() reads
    // game.log from below it. The drain removes callbacks an earlier test may have left in the
    // shared queue.
    void SetUp() override {
        Application::SetPersistentDataDir(data.str());
        LogManager::ResetForTests();
        LogManager::GetInstance();
        MainThreadQueue::Main().Drain();
        test::WriteFile(served.path() / "pack.zip", body);
        test::WriteFile(served.path() / "empty.txt", "");
    }

    fs::path Res(const std::string& rel) const { return data.path() / "resources" / rel; }
    std::string Log() const { return test::ReadFile(Res("game.log")); }

    // The callbacks hold a pointer to the fixture, so a download must not outlive it. Whatever
    // `dest` is, atResult is read from temp/pack.zip, and it means something only for downloads to
    // that path.
    std::unique_ptr<HttpDownload> Make(const std::string& file, const std::string& dest = "temp/pack.zip") {
        auto d = std::make_unique<HttpDownload>(peer.Url(file), dest, "k");
        d->mOnResult = [this](bool ok, const std::string& key) {
            EXPECT_EQ(key, "k");
            results.push_back(ok);
            // The file as it stood when the result was told.
            atResult = test::ReadFile(Res("temp/pack.zip"));
        };
        d->mOnProgress = [this](int cur, int total, const std::string&) { progress.emplace_back(cur, total); };
        return d;
    }

    // Pumps the main thread until one more result, then a little longer so
    // that a second result would show.
    void AwaitResult() {
        // The target is relative to the results already held, so a test can call this once for
        // each Start() or Continue(). A failed ASSERT here leaves only this helper; the test
        // itself goes on.
        std::size_t want = results.size() + 1;
        auto end = std::chrono::steady_clock::now() + 20s;
        while (results.size() < want && std::chrono::steady_clock::now() < end) {
            MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(results.size(), want) << "no result";
        for (int i = 0; i < 100; ++i) {
            MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(results.size(), want) << "more than one result";
    }

    test::TempDir data, served;
    // The peer is built from served.path(), so it has to be declared after `served`. Members go in
    // reverse order, which ends the server before its directory is removed.
    HttpPeer peer{served.path()};
    std::string body = RandomBytes(200000);
    std::vector<bool> results;
    std::vector<std::pair<int, int>> progress;
    std::string atResult;
};

TEST_F(HttpDownloadTest, FileOfTheServersLengthIsTakenWithoutDownload) {
    // Same length but other bytes: the test shows that the length alone decides, since this
    // content is kept and no GET is sent.
    std::string other(body.size(), 'x');
    test::WriteFile(Res("temp/pack.zip"), other);
    auto d = Make("pack.zip");
    d->Start();
    AwaitResult();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{200000, 200000}}));
    EXPECT_TRUE(peer.Requests("GET").empty());
    EXPECT_TRUE(test::ReadFile(Res("temp/pack.zip")) == other);
    EXPECT_EQ(d->mCurStat, DownloadStatus::Processing);

    // An empty server file with nothing on disk is complete too, and no file appears.
    auto e = Make("empty.txt", "temp/empty.txt");
    e->Start();
    AwaitResult();
    EXPECT_TRUE(results.back());
    EXPECT_FALSE(fs::exists(Res("temp/empty.txt")));
    EXPECT_TRUE(peer.Requests("GET").empty());
}

TEST_F(HttpDownloadTest, FileOfAnotherLengthIsReplacedFromTheFirstByte) {
    // The old file is longer than the new one, 300000 bytes against 200000, so a file that was
    // overwritten without being cut would keep a tail of x.
    test::WriteFile(Res("temp/pack.zip"), std::string(300000, 'x'));
    peer.SetFault(HttpPeer::SlowDrip(50000, 5ms).OnlyFor("GET"));
    auto d = Make("pack.zip");
    // The update manager drops the download from inside its result callback.
    auto inner = d->mOnResult;
    // The original callback is copied out first because this one replaces it. The reset comes
    // last: it destroys the download that owns the running callback, so nothing captured may be
    // used after it.
    d->mOnResult = [&](bool ok, const std::string& key) {
        inner(ok, key);
        d.reset();
    };
    d->Start();
    AwaitResult();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(atResult == body);
    auto gets = peer.Requests("GET");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].Range(), "bytes=0-");
    ASSERT_FALSE(progress.empty());
    for (auto [cur, total] : progress) EXPECT_EQ(total, 200000);
    // Pairs compare by their first number and then the second. With the total constant, this says
    // that the byte count never goes back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back().first, 200000);  // the last block brings the result instead
}

TEST_F(HttpDownloadTest, ContinueAsksForTheRestAndAppends) {
    peer.SetFault(HttpPeer::CloseAfter(5000).OnlyFor("GET").Times(1));
    auto d = Make("pack.zip");
    d->Start();
    AwaitResult();
    EXPECT_EQ(results.back(), false);
    EXPECT_EQ(d->mCurLength, 5000);
    EXPECT_EQ(fs::file_size(Res("temp/pack.zip")), 5000u);
    // The first request carries a range too, "bytes=0-", so the status is 206 even for a fresh
    // download. The cut connection makes it a failure in spite of that good status.
    EXPECT_NE(Log().find("[ERROR]:Request " + peer.Url("pack.zip") + ", StatusCode = 206, Error = "),
              std::string::npos);

    progress.clear();
    peer.SetFault(HttpPeer::SlowDrip(40000, 2ms).OnlyFor("GET"));
    d->Continue();
    AwaitResult();
    EXPECT_TRUE(results.back());
    EXPECT_EQ(peer.Requests("GET").back().Range(), "bytes=5000-");
    EXPECT_TRUE(atResult == body);
    EXPECT_EQ(d->mCurLength, 200000);
    ASSERT_FALSE(progress.empty());
    // Progress counts from the start of the file and not of the resumed part: the first report is
    // already above 5000, and the total stays 200000 though only 195000 bytes were left to fetch.
    EXPECT_GT(progress.front().first, 5000);
    EXPECT_EQ(progress.front().second, 200000);
}

// A server that ignores the range sends the whole file again: it replaces
// what is on disk instead of landing after it.
TEST_F(HttpDownloadTest, WholeFileAnsweredToARangeRestartsTheFile) {
    peer.SetFault(HttpPeer::CloseAfter(5000).OnlyFor("GET").Times(1));
    auto d = Make("pack.zip");
    d->Start();
    AwaitResult();
    ASSERT_EQ(d->mCurLength, 5000);
    peer.SetFault(HttpPeer::IgnoreRange());
    d->Continue();
    AwaitResult();
    EXPECT_TRUE(results.back());
    EXPECT_EQ(peer.Requests("GET").back().Range(), "bytes=5000-");
    // Had the whole file been appended, it would be 205000 bytes. The size is checked apart from
    // the content so that a failure tells this case from damaged bytes.
    EXPECT_EQ(atResult.size(), body.size());
    EXPECT_TRUE(atResult == body);
    EXPECT_EQ(d->mCurLength, 200000);
}

// Without a declared length the download is done when the transfer ends, not
// at its first block.
TEST_F(HttpDownloadTest, BodyWithoutLengthCompletesAtTheEndOfTheTransfer) {
    // The HEAD reply has to keep its length. Without one, Start() fails before it sends a GET, as
    // the "no length" case further down shows.
    peer.SetFault(HttpPeer::NoContentLength().OnlyFor("GET"));
    auto d = Make("pack.zip");
    d->Start();
    AwaitResult();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(atResult == body);
    EXPECT_FALSE(progress.empty());
}

TEST_F(HttpDownloadTest, FailedLengthRequestsEndInOneFailure) {
    struct Case {
        const char* name;
        HttpPeer::FaultSpec fault;
        std::string logged;
    };
    // The stall lasts 30 seconds while AwaitResult() waits 20, so that case passes only if the
    // download gives up by itself. The log grows over the cases; the differing endings tell which
    // failure wrote a line.
    const Case cases[] = {
        {"status", HttpPeer::Status(500).OnlyFor("HEAD"), ", StatusCode = 500, Error = , Desc = Internal Server Error"},
        {"no length", HttpPeer::NoContentLength().OnlyFor("HEAD"), ", no usable content-length"},
        {"stall", HttpPeer::StallAfterHeaders(30s).OnlyFor("HEAD"), ", StatusCode = 0, Error = "},
    };
    test::WriteFile(Res("temp/pack.zip"), "keep");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        peer.SetFault(c.fault);
        auto d = Make("pack.zip");
        d->Start();
        AwaitResult();
        EXPECT_FALSE(results.back());
        EXPECT_EQ(d->mCurStat, DownloadStatus::Failed);
        EXPECT_NE(Log().find("[ERROR]:Request " + peer.Url("pack.zip") + c.logged), std::string::npos) << Log();
        EXPECT_TRUE(test::ReadFile(Res("temp/pack.zip")) == "keep");
    }
    EXPECT_TRUE(peer.Requests("GET").empty());
}

// Continue() goes by the download's own count, not by the file on disk. The count is still 0 here,
// so it asks for "bytes=0-", and the body lands after the 3 bytes of "old", 200003 in all. The
// total is reported as 0 because no length request succeeded.
TEST_F(HttpDownloadTest, ContinueAfterAFailedLengthRequestStartsAtZero) {
    peer.SetFault(HttpPeer::Status(503).OnlyFor("HEAD"));
    test::WriteFile(Res("temp/pack.zip"), "old");
    auto d = Make("pack.zip");
    d->Start();
    AwaitResult();
    ASSERT_FALSE(results.back());
    peer.SetFault(HttpPeer::SlowDrip(50000, 2ms).OnlyFor("GET"));
    d->Continue();
    AwaitResult();
    EXPECT_TRUE(results.back());
    EXPECT_EQ(peer.Requests("GET").back().Range(), "bytes=0-");
    EXPECT_TRUE(atResult == "old" + body);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().second, 0);
}

// A limit refuses a file from its stated length, and holds a body to the
// limit whatever the length reply said.
TEST_F(HttpDownloadTest, ALengthLimitRefusesLongerFiles) {
    auto d = Make("pack.zip");
    d->mLengthLimit = 100000;
    d->Start();
    AwaitResult();
    EXPECT_FALSE(results.back());
    EXPECT_TRUE(peer.Requests("GET").empty());
    EXPECT_FALSE(fs::exists(Res("temp/pack.zip")));
    EXPECT_NE(Log().find("the file is 200000 bytes, more than the 100000 accepted"), std::string::npos) << Log();

    // The HEAD reply now states 500 bytes, which is under the limit, so the GET goes out and the
    // limit has to stop the 200000-byte body while it arrives. One GET in all is expected, since
    // the first Start() was refused on the length alone.
    peer.SetFault(HttpPeer::WrongContentLength(500).OnlyFor("HEAD"));
    d->Start();
    AwaitResult();
    EXPECT_FALSE(results.back());
    ASSERT_EQ(peer.Requests("GET").size(), 1u);
    EXPECT_LE(d->mCurLength, 100000);
    EXPECT_LE(HttpDownload::GetFileSize(Res("temp/pack.zip").string()), 100000);
    EXPECT_NE(Log().find("the file grows past the 100000 bytes accepted"), std::string::npos) << Log();
}

TEST_F(HttpDownloadTest, UnwritableTargetEndsInOneFailure) {
    // The target's directory cannot be made: "temp" is a file.
    test::WriteFile(Res("temp"), "in the way");
    auto d = Make("pack.zip");
    d->Start();
    AwaitResult();
    EXPECT_FALSE(results.back());
    EXPECT_NE(Log().find("cannot write " + Res("temp/pack.zip").string()), std::string::npos) << Log();

    // Writes fail on a full device, part-way through a slow body.
    fs::remove(Res("temp"));
    fs::create_directories(Res("temp"));
    // Every write to /dev/full fails with "no space left on device", while opening it works. The
    // link gives the download a target that opens and then fails.
    fs::create_symlink("/dev/full", Res("temp/full.bin"));
    peer.SetFault(HttpPeer::SlowDrip(10000, 5ms).OnlyFor("GET"));
    auto f = Make("pack.zip", "temp/full.bin");
    // Continue() on a fresh download skips the length request and begins the GET at byte 0. Since
    // no write succeeds, the count must stay 0.
    f->Continue();
    AwaitResult();
    EXPECT_FALSE(results.back());
    EXPECT_EQ(f->mCurLength, 0);
    EXPECT_EQ(results.size(), 2u);
}

// The body is written off the main thread: once the download is dropped,
// nothing more lands in the file.
TEST_F(HttpDownloadTest, NothingIsWrittenAfterTheDownloadIsDropped) {
    peer.SetFault(HttpPeer::SlowDrip(2000, 2ms).OnlyFor("GET"));
    auto d = Make("pack.zip");
    d->Start();
    auto end = std::chrono::steady_clock::now() + 20s;
    while (HttpDownload::GetFileSize(Res("temp/pack.zip").string()) == 0 && std::chrono::steady_clock::now() < end) {
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(1ms);
    }
    d.reset();
    const auto size = HttpDownload::GetFileSize(Res("temp/pack.zip").string());
    EXPECT_GT(size, 0);
    // The upper bound proves that the drop came part-way through the body. On a finished file, the
    // unchanged size below would show nothing.
    EXPECT_LT(size, 200000);
    std::this_thread::sleep_for(100ms);
    // A callback still queued for the dropped download would run in this drain and show up in
    // `results`.
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(HttpDownload::GetFileSize(Res("temp/pack.zip").string()), size);
    EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace gs
