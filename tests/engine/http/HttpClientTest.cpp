/*
 * Sends requests from the HTTP client to a local peer that can be told to misbehave, and checks
 * what comes back to the callbacks. Response callbacks are delivered through the main-thread
 * queue, so a test has to pump that queue itself or it sees nothing. The fixture serves one
 * 300000-byte file from a temporary directory; a test sets a fault on the peer first, then sends,
 * then pumps. The returned handle has to be kept until the response is in, because dropping it
 * cancels the request.
 */
#include "engine/http/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "peers/HttpPeer.h"
#include "support/TestSupport.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using peers::HttpPeer;

// Runs the main-thread queue until `done` holds or the limit passes.
template <class Pred>
bool PumpUntil(Pred done, std::chrono::milliseconds limit = 10s) {
    // A steady clock keeps a change of the system time from stretching or cutting the wait.
    auto end = std::chrono::steady_clock::now() + limit;
    // The predicate runs before the first drain, so a condition that already holds returns true
    // without running a queued callback.
    while (!done()) {
        // The clock is read only after the predicate has failed, so a condition met by the last
        // drain still counts. A callback that blocks inside Drain is not interrupted by the limit.
        if (std::chrono::steady_clock::now() > end) return false;
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Serves the checks that something does not happen: it drains for the whole duration, so a late
// callback gets its chance to run and trip the caller's flag.
void PumpFor(std::chrono::milliseconds d) {
    auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(1ms);
    }
}

// The fixed seed gives the same bytes on every run. Each character keeps the low 8 bits of a
// 32-bit draw, so the data holds zero bytes too and must be handled by length, not as a C string.
std::string RandomBytes(std::size_t n, unsigned seed = 7) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

// Sets the URL alone and leaves the rest at the defaults of HttpRequest; tests for HEAD and POST
// start here too and then change the method.
HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The members are already built at this point, so the peer runs before data.bin exists; the
    // file has to be written before a test sends its first request.
    void SetUp() override {
        // Empties the queue of work left by an earlier test, so this test's pumping does not run
        // it.
        MainThreadQueue::Main().Drain();
        test::WriteFile(dir.path() / "data.bin", data);
    }
    // The limit belongs to the process, not to the fixture. Restoring it here also covers a test
    // that an ASSERT ended early.
    void TearDown() override { Application::SetDefaultConnectionLimit(2); }

    // Turns the asynchronous call into a blocking one. The result is empty if no response came
    // within the 10 seconds of PumpUntil, so callers assert on it before reading.
    std::optional<HttpResponse> Fetch(HttpRequest r) {
        std::optional<HttpResponse> got;
        // The handle is declared after the variable its callback writes to, so on a timeout it is
        // destroyed first and cancels the request while that variable still exists.
        auto h = client.Send(std::move(r), [&](const HttpResponse& resp) { got = resp; });
        PumpUntil([&] { return got.has_value(); });
        return got;
    }

    // The order of these members matters: the peer needs the directory's path, and destruction
    // runs backwards, so the client goes first, then the peer, then the directory.
    test::TempDir dir;
    // The range test spells this size out in its expected headers, as in 1000-299999/300000, so
    // the two must change together.
    std::string data = RandomBytes(300000);
    HttpPeer peer{dir.path()};
    HttpClient client;
};

TEST_F(HttpClientTest, StreamedBlocksArriveInOrderOnTheMainThread) {
    // Slows the body down so that it arrives in several blocks, which the check for more than
    // three of them relies on.
    peer.SetFault(HttpPeer::SlowDrip(30000, 5ms));
    const auto mainId = std::this_thread::get_id();
    std::string body;
    std::vector<std::int64_t> received;
    std::vector<bool> complete;
    bool offMain = false, blockAfterDone = false;
    std::optional<HttpResponse> done;
    auto h = client.SendStreaming(
        Get(peer.Url("data.bin")),
        [&](const HttpResponse& head, const HttpBlock& b) {
            // The flags collect with |=, so one call on the wrong thread or after completion stays
            // visible however many good ones follow.
            offMain |= std::this_thread::get_id() != mainId;
            blockAfterDone |= done.has_value();
            EXPECT_EQ(head.statusCode, 200);
            body.append(b.data);
            received.push_back(b.received);
            complete.push_back(b.complete);
        },
        [&](const HttpResponse& r) {
            offMain |= std::this_thread::get_id() != mainId;
            done = r;
        });
    ASSERT_TRUE(PumpUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(done->IsSuccess()) << done->error;
    // The bytes went to the block callback and are not gathered a second time in the final
    // response.
    EXPECT_TRUE(done->body.empty());
    EXPECT_EQ(body, data);
    EXPECT_GT(received.size(), 3u);
    // The received value is a running total: it may repeat but not fall, and it ends at 300000.
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    EXPECT_EQ(received.back(), static_cast<std::int64_t>(data.size()));
    EXPECT_TRUE(complete.back());
    // Together with the check on the last element, this puts the single complete mark on the final
    // block.
    EXPECT_EQ(std::count(complete.begin(), complete.end(), true), 1);
    EXPECT_FALSE(offMain);
    EXPECT_FALSE(blockAfterDone);
}

// A main thread that falls behind pauses the transfer instead of queueing the
// whole body; resuming must not lose or reorder bytes.
TEST_F(HttpClientTest, LargeStreamSurvivesASlowMainThread) {
    // 40 shifted left by 20 is 41943040 bytes, far more than the fixture's file.
    std::string big = RandomBytes(40u << 20, 11);
    test::WriteFile(dir.path() / "big.bin", big);
    std::string body;
    std::optional<HttpResponse> done;
    auto h = client.SendStreaming(
        Get(peer.Url("big.bin")), [&](const HttpResponse&, const HttpBlock& b) { body.append(b.data); },
        [&](const HttpResponse& r) { done = r; });
    std::this_thread::sleep_for(500ms);  // nothing drained: the worker must hold back
    ASSERT_TRUE(PumpUntil([&] { return done.has_value(); }, 60s));
    EXPECT_TRUE(done->IsSuccess()) << done->error;
    // Compared inside EXPECT_TRUE so that a mismatch does not print 40 MiB of binary data.
    EXPECT_TRUE(body == big);
}

// A consumed body goes to the worker as it arrives, however long the main
// thread takes to look; the main thread hears of the progress, and a
// consumer's refusal stops the transfer with its text as the error.
TEST_F(HttpClientTest, ConsumedBodiesNeverWaitForTheMainThread) {
    std::string big = RandomBytes(40u << 20, 12);
    test::WriteFile(dir.path() / "big.bin", big);
    const auto mainId = std::this_thread::get_id();
    // Guards body, lastReceived and onMain, which the worker writes while the loop below polls
    // from the main thread. The progress count and the final response are written by callbacks
    // that the main thread drains, so they go without it.
    std::mutex mutex;
    std::string body;
    std::int64_t lastReceived = 0;
    bool onMain = false;
    int progress = 0;
    std::optional<HttpResponse> done;
    auto h = client.SendConsumed(
        Get(peer.Url("big.bin")),
        [&](const HttpResponse& head, const HttpBlock& b) {
            std::lock_guard lock(mutex);
            onMain |= std::this_thread::get_id() == mainId;
            EXPECT_EQ(head.statusCode, 200);
            body.append(b.data);
            lastReceived = b.received;
            // An empty string accepts the block; other text stops the transfer and becomes its
            // error.
            return std::string();
        },
        [&](const HttpResponse&) { ++progress; }, [&](const HttpResponse& r) { done = r; });
    // Nothing drained for a while: the whole body still arrives.
    auto end = std::chrono::steady_clock::now() + 60s;
    // The loop deliberately never drains. If the body depended on the main thread, its size would
    // stop growing and the 60 seconds would run out.
    while (std::chrono::steady_clock::now() < end) {
        {
            // The lock ends with this inner block, before the sleep, so the worker is not kept
            // waiting for the mutex.
            std::lock_guard lock(mutex);
            if (body.size() == big.size()) break;
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(PumpUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(done->IsSuccess()) << done->error;
    EXPECT_TRUE(body == big);
    EXPECT_EQ(lastReceived, static_cast<std::int64_t>(big.size()));
    EXPECT_FALSE(onMain);
    EXPECT_GE(progress, 1);
    // One call can wait in the queue while nothing drains, and one more can follow once draining
    // starts; a call for each block would go well past 2.
    EXPECT_LE(progress, 2) << "progress calls are not queued up while the main thread is away";

    std::optional<HttpResponse> refused;
    int consumed = 0;
    // The counter accepts the first block and refuses the second. The progress callback is null,
    // as a caller without interest in it may pass.
    auto r = client.SendConsumed(
        Get(peer.Url("big.bin")),
        [&](const HttpResponse&, const HttpBlock&) { return ++consumed == 2 ? std::string("disk full") : std::string(); },
        nullptr, [&](const HttpResponse& resp) { refused = resp; });
    ASSERT_TRUE(PumpUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(refused->result, HttpResult::Error);
    EXPECT_EQ(refused->error, "disk full");
    // Still 2 after completion: no block was offered once the consumer had refused.
    EXPECT_EQ(consumed, 2);
}

TEST_F(HttpClientTest, WholeResponsesForGetHeadRangeAndErrors) {
    struct Case {
        const char* name;
        HttpMethod method;
        const char* path;
        // No from means no Range header, and from without to asks for the rest of the file. Both
        // ends are inclusive, so 10 to 19 is ten bytes.
        std::optional<std::int64_t> from, to;
        int status;
        const char* reason;
        std::string body;
        const char* contentRange;
    };
    const Case cases[] = {
        {"get", HttpMethod::Get, "data.bin", {}, {}, 200, "OK", data, nullptr},
        {"head", HttpMethod::Head, "data.bin", {}, {}, 200, "OK", "", nullptr},
        {"open range", HttpMethod::Get, "data.bin", 1000, {}, 206, "Partial Content", data.substr(1000),
         "bytes 1000-299999/300000"},
        {"closed range", HttpMethod::Get, "data.bin", 10, 19, 206, "Partial Content", data.substr(10, 10),
         "bytes 10-19/300000"},
        {"missing", HttpMethod::Get, "nope.bin", {}, {}, 404, "Not Found", "not found", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r = Get(peer.Url(c.path));
        r.method = c.method;
        r.rangeFrom = c.from;
        r.rangeTo = c.to;
        r.headers = {{"X-Probe", c.name}};
        auto resp = Fetch(r);
        ASSERT_TRUE(resp);
        // A 404 is a finished exchange with an empty error text; only IsSuccess tells it apart
        // from a 200 or 206.
        EXPECT_EQ(resp->result, HttpResult::Finished);
        EXPECT_EQ(resp->statusCode, c.status);
        EXPECT_EQ(resp->reason, c.reason);
        EXPECT_EQ(resp->IsSuccess(), c.status < 300);
        EXPECT_TRUE(resp->body == c.body);
        EXPECT_TRUE(resp->error.empty());
        // A HEAD response has no body but still announces the 300000 bytes that a GET would bring.
        if (c.method == HttpMethod::Head) {
            EXPECT_EQ(resp->Header("content-length"), std::to_string(data.size()));
        }
        if (c.contentRange) {
            EXPECT_EQ(resp->Header("Content-Range"), c.contentRange);
        }
        auto seen = peer.Requests();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().headers["x-probe"], c.name);
        EXPECT_EQ(seen.back().method, c.method == HttpMethod::Head ? "HEAD" : "GET");
        // From 10 to 19 gives bytes=10-19, from 1000 alone gives bytes=1000-, and no from gives an
        // empty string.
        EXPECT_EQ(seen.back().Range(), c.from ? "bytes=" + std::to_string(*c.from) + "-" +
                                                    (c.to ? std::to_string(*c.to) : "")
                                              : "");
    }
}

// A body over the cap fails the request, or, when asked, is dropped and the
// status stands.
TEST_F(HttpClientTest, ABodyOverTheCapFailsOrIsDropped) {
    struct Case {
        std::size_t cap;
        bool drop;
        HttpResult result;
        bool dropped;
    };
    // The last row sets the cap to exactly the body's size: the cap is inclusive, so nothing is
    // dropped although dropping is allowed.
    const Case cases[] = {{1000, false, HttpResult::Error, false},
                          {1000, true, HttpResult::Finished, true},
                          {data.size(), true, HttpResult::Finished, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cap) + (c.drop ? " drop" : ""));
        HttpRequest r = Get(peer.Url("data.bin"));
        r.maxBodyBytes = c.cap;
        r.dropLongBody = c.drop;
        auto resp = Fetch(r);
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->result, c.result);
        // The status is kept even when the request fails, since it arrived ahead of the body.
        EXPECT_EQ(resp->statusCode, 200);
        EXPECT_EQ(resp->bodyDropped, c.dropped);
        // A dropped body comes back empty, not cut to its first 1000 bytes.
        if (c.result == HttpResult::Finished)
            EXPECT_TRUE(resp->body == (c.dropped ? "" : data));
        else
            EXPECT_NE(resp->error.find("larger than 1000 bytes"), std::string::npos) << resp->error;
    }
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
    HttpRequest r = Get(peer.Url("echo"));
    r.method = HttpMethod::Post;
    // The explicit length keeps the zero byte, where a plain C string would end: 7 bytes of JSON,
    // the zero and 4 bytes of tail make 12.
    r.body = std::string("{\"a\":1}\0tail", 12);
    r.contentType = "application/json";
    auto resp = Fetch(r);
    ASSERT_TRUE(resp);
    EXPECT_TRUE(resp->IsSuccess()) << resp->error;
    EXPECT_EQ(resp->body, r.body);
    EXPECT_EQ(resp->Header("x-echo-content-type"), "application/json");
}

TEST_F(HttpClientTest, TransportFailuresCarryAnErrorText) {
    int closedPort = 0;
    {
        // Starts a peer just to learn a port number, then destroys it, so that nothing listens
        // there when the refused case connects.
        HttpPeer gone(dir.path());
        closedPort = gone.Port();
    }
    struct Case {
        const char* name;
        std::string url;
        HttpPeer::FaultSpec fault;
        HttpResult result;
    };
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", HttpPeer::FaultSpec(), HttpResult::Error},
        {"cut short", peer.Url("data.bin"), HttpPeer::CloseAfter(1000),
         HttpResult::Error},
        {"stalled", peer.Url("data.bin"), HttpPeer::StallAfterHeaders(8s),
         HttpResult::TimedOut},
        {"scheme", "ftp://127.0.0.1/x", HttpPeer::FaultSpec(), HttpResult::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, also with an empty spec, so a fault does not carry over into the next
        // one.
        peer.SetFault(c.fault);
        HttpRequest r = Get(c.url);
        // Much shorter than the 8-second stall, so the stalled case has to end by timeout.
        r.transferTimeout = 1s;
        auto start = std::chrono::steady_clock::now();
        auto resp = Fetch(r);
        ASSERT_TRUE(resp);
        EXPECT_EQ(resp->result, c.result);
        EXPECT_FALSE(resp->IsSuccess());
        EXPECT_FALSE(resp->error.empty());
        // The bound lies below the 8 seconds of the stall, which shows that the client gave up by
        // itself and did not wait for the peer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
    }
}

TEST_F(HttpClientTest, CancelSilencesEvenQueuedCallbacks) {
    // Cancelled after the first block, with more of the body on its way.
    peer.SetFault(HttpPeer::SlowDrip(1000, 10ms));
    int blocks = 0;
    bool doneCalled = false;
    // The block callback uses this handle by reference. It is assigned by then, because callbacks
    // run only when this thread pumps, after SendStreaming has returned.
    HttpRequestHandle h = client.SendStreaming(
        Get(peer.Url("data.bin")),
        [&](const HttpResponse&, const HttpBlock&) {
            ++blocks;
            h.Cancel();
        },
        [&](const HttpResponse&) { doneCalled = true; });
    ASSERT_TRUE(PumpUntil([&] { return blocks > 0; }));
    EXPECT_FALSE(h.Active());
    // Many times the 10 ms drip interval, so further blocks would show up if the cancel had not
    // held.
    PumpFor(200ms);
    EXPECT_EQ(blocks, 1);
    EXPECT_FALSE(doneCalled);

    // Cancelled while its response already waits in the main-thread queue.
    peer.ClearFault();
    bool called = false;
    auto h2 = client.Send(Get(peer.Url("data.bin")), [&](const HttpResponse&) { called = true; });
    // Waits without draining, so that the response is left sitting in the queue when the cancel
    // comes.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (MainThreadQueue::Main().Empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    h2.Cancel();
    PumpFor(50ms);
    EXPECT_FALSE(called);

    // Dropping the handle cancels too.
    bool dropped = false;
    (void)client.Send(Get(peer.Url("data.bin")), [&](const HttpResponse&) { dropped = true; });
    // The temporary handle died at the end of the statement above, so the request was already
    // cancelled when this pumping starts.
    PumpFor(200ms);
    EXPECT_FALSE(dropped);
}

TEST_F(HttpClientTest, ConnectionLimitQueuesRequestsToOneHost) {
    Application::SetDefaultConnectionLimit(1);
    // The fault applies to one request only. The second is served at full speed and would overtake
    // the first if both ran at once.
    peer.SetFault(HttpPeer::SlowDrip(100000, 300ms).Times(1));
    std::vector<int> order;
    auto slow = client.Send(Get(peer.Url("data.bin")), [&](const HttpResponse& r) {
        EXPECT_TRUE(r.IsSuccess()) << r.error;
        order.push_back(1);
    });
    // The first request has to reach the peer, and so occupy the single connection, before the
    // second is sent.
    ASSERT_TRUE(PumpUntil([&] { return !peer.Requests().empty(); }));
    auto quick = client.Send(Get(peer.Url("data.bin")), [&](const HttpResponse& r) {
        EXPECT_TRUE(r.IsSuccess()) << r.error;
        order.push_back(2);
    });
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(HttpClientShutdown, DestructionCancelsWhatIsInFlight) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "f", "0123456789");
    HttpPeer peer(dir.path());
    peer.SetFault(HttpPeer::StallAfterHeaders(20s));
    bool called = false;
    // Declared outside the client's scope because the handle has to remain usable, and report
    // inactive, after its client is gone.
    HttpRequestHandle h;
    auto start = std::chrono::steady_clock::now();
    {
        HttpClient client;
        h = client.Send(Get(peer.Url("f")), [&](const HttpResponse&) { called = true; });
        // Makes sure that the request has reached the peer; otherwise the destructor might only
        // meet one that had not started.
        PumpUntil([&] { return !peer.Requests().empty(); });
    }
    // Well under the 20-second stall, so the destructor cannot have waited for the response.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(h.Active());
    PumpFor(50ms);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace gs
