/*
 * Runs real sessions against a peer in the same process and checks which reports they make, and in
 * which order. A test starts the peer and the session, connects, sends records that the peer
 * echoes unless told otherwise, and waits on a log that the socket threads fill. Because reports
 * come from other threads, each test waits for a line count or for the session to settle before it
 * compares. Keep-alive, closing from either side, bad input, held reading, enciphering and the
 * joining of sends are each covered this way.
 */
#include "net/Session.h"

#include <gtest/gtest.h>

#include <asio/ip/address.hpp>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/ARCFourSecurity.h"
#include "net/DecomARC4Scurity.h"
#include "net/NetTestUtil.h"
#include "net/ReportLog.h"
#include "net/SocketThreads.h"
#include "peers/GameServerPeer.h"

using Authc::EErrors;
using Authc::Octets;
using Authc::Protocol;
using Authc::Session;
using gs::peers::GameServerPeer;
using gs::test::Bytes;
using gs::test::ReportLog;
using gs::test::WaitUntil;

namespace {

// The two directions have different keys, so a mix-up between them would garble the traffic.
const Bytes kUpKey = {1, 2, 3, 4, 5};
const Bytes kDownKey = {9, 8, 7};

// Threads, a session to a peer, and the log of its reports. The socket
// threads stop before anything else goes, so no report runs into a
// destroyed log.
class SessionTest : public ::testing::Test {
protected:
    // The peer comes first because the session needs its port, and the log is attached before
    // anything connects so that it misses no report. A second call replaces both the peer and the
    // session but keeps the log.
    void Start(GameServerPeer::Options options, Session::Limits limits = {}) {
        peer = std::make_unique<GameServerPeer>(std::move(options));
        session = Session::Create(threads.Context(), asio::ip::make_address(peer->Address()), peer->Port(), limits);
        log.Attach(*session);
    }
    void ConnectAndWait() {
        session->Connect();
        // Expects an empty log; a test that connects more than once has to clear it first.
        ASSERT_TRUE(log.WaitCount(1));
        ASSERT_EQ(log.Lines()[0], "connected");
        ASSERT_TRUE(peer->WaitAccepted(1));  // so that what the peer sends reaches this connection
    }
    // Waits until the session has nothing pending: only the test holds it.
    bool Settled() {
        // Work still under way keeps its own reference to the session. Once the count is down to
        // 1, no more reports can come, and a test may assert that something did not happen.
        return WaitUntil([&] { return session.use_count() == 1; });
    }
    void TearDown() override { threads.Stop(); }

    static Octets Frame(const std::string& type, const Bytes& data = {}) {
        return Protocol(type, gs::test::Oct(data)).Encode();
    }

    // Declared before the session and so destroyed after it, because the session was created on
    // this object's context.
    Authc::SocketThreads threads;
    std::unique_ptr<GameServerPeer> peer;
    Session::Ptr session;
    ReportLog log;
};

TEST_F(SessionTest, KeepAliveRepliesAreNeverDeliveredOtherRecordsAlways) {
    Start({});
    session->SetupKeepAlive(Protocol::KeepAlive(), 100);
    ConnectAndWait();
    session->Send(Frame("A", {1}));
    // The second line is the echo of record A, after "connected".
    ASSERT_TRUE(log.WaitCount(2));
    // Same letters, other case: not the keep-alive record.
    peer->Send(Protocol("protocol.common.keepalive", Octets()));
    ASSERT_TRUE(log.WaitCount(3));
    session->Send(Frame("B"));
    ASSERT_TRUE(peer->WaitKeepAlives(3));  // each one answered, or the session would have closed
    ASSERT_TRUE(log.WaitCount(4));
    // The exact list also shows that none of the keep-alive replies got through as a record.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"connected", "record A", "record protocol.common.keepalive",
                                                     "record B"}));
    EXPECT_TRUE(session->Connected());
}

TEST_F(SessionTest, SilentServerIsClosedAfterOneIntervalWithErrorAndClose) {
    GameServerPeer::Options o;
    // The peer answers nothing from the start, so the first keep-alive already goes without a
    // reply.
    o.silentAfterRecords = 0;
    Start(o);
    session->SetupKeepAlive(Protocol::KeepAlive(), 30);
    ConnectAndWait();
    ASSERT_TRUE(log.WaitCount(3));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "connected", ReportLog::Error(EErrors::SocketData, 0, "receive: socket already closed"),
                               "close"}));
    EXPECT_FALSE(session->Connected());
    EXPECT_TRUE(peer->WaitClosedByClient(1));
    // A single keep-alive arrived: when the next one was due, the session closed instead of
    // sending again.
    EXPECT_EQ(peer->KeepAlivesReceived(), 1u);
}

TEST_F(SessionTest, ServerCloseReportsCloseThenError) {
    GameServerPeer::Options o;
    // The peer closes as soon as it has one record, so the moment of closing is set by the Send
    // below.
    o.closeAfterRecords = 1;
    Start(o);
    ConnectAndWait();
    session->Send(Frame("Bye"));
    ASSERT_TRUE(log.WaitCount(3));
    // When the server closes, "close" comes before the error, the reverse of the silent server
    // case above.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"connected", "close",
                                                     ReportLog::Error(EErrors::Socket, 0, "socket closed by server")}));
    // Only once, whatever else fails on the dead socket afterwards.
    session->Send(Frame("After"));
    // Without this wait the count could be taken before a late duplicate report arrives.
    ASSERT_TRUE(Settled());
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(SessionTest, ConnectionRefusedReportsErrorThenClose) {
    Start({});
    // A port that was in use a moment ago and then given up is one where a connection gets
    // refused.
    const uint16_t port = peer->Port();
    peer->Stop();  // nobody listens there any more
    // Replaces the session made by Start, which was never connected.
    session = Session::Create(threads.Context(), asio::ip::make_address("127.0.0.1"), port);
    log.Attach(*session);
    session->Connect();
    ASSERT_TRUE(log.WaitCount(2));
    const auto lines = log.Lines();
    // rfind with position 0 tests for a prefix only, because the text after the code comes from
    // the system.
    EXPECT_EQ(lines[0].rfind("error 0 111 ", 0), 0u) << lines[0];  // ECONNREFUSED, passed through
    EXPECT_EQ(lines[1], "close");
}

TEST_F(SessionTest, OwnerCloseReportsNothing) {
    struct Case {
        const char* name;
        bool closeWhenConnected;
    };
    for (const Case c : {Case{"before the connection is made", false}, Case{"when connected", true}}) {
        SCOPED_TRACE(c.name);
        // The log outlives each round, and ConnectAndWait expects "connected" as its first line.
        log.Clear();
        GameServerPeer::Options o;
        o.closeAfterRecords = 1;  // the server closes too, right away
        Start(o);
        // The short interval lets keep-alives fall due around the close; they must not cause a
        // report either.
        session->SetupKeepAlive(Protocol::KeepAlive(), 10);
        if (c.closeWhenConnected) {
            ConnectAndWait();
            // The owner says so before anything can make the server close:
            // the server closes as soon as it has the record.
            session->ColosedByClient(true);
            session->Send(Frame("X"));
            session->Close();
        } else {
            // Set before Connect, so even the connection itself goes unreported, and the expected
            // count below is 0.
            session->ColosedByClient(true);
            session->Connect();
            // Sent while the connection is still being made, and followed at once by Close: the
            // pending frame must not lead to an error report.
            session->Send(Frame("X"));
            session->Close();
        }
        // A record that arrives after the owner has closed must not be delivered.
        peer->Send(Protocol("Late", Octets()));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(log.Lines().size(), c.closeWhenConnected ? 1u : 0u);
        EXPECT_FALSE(session->Connected());
    }
}

TEST_F(SessionTest, BadRecordStreamIsAProtocolErrorAfterTheGoodRecords) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;
    };
    // Each bad input follows this frame in the same block, which shows that records ahead of an
    // error are still delivered.
    const Bytes good = GameServerPeer::Frame("Good", {7});
    auto after = [&](const Bytes& b) {
        Bytes all = good;
        all.insert(all.end(), b.begin(), b.end());
        return all;
    };
    const Case cases[] = {
        {"negative data count", after(GameServerPeer::HeaderWithCount("T", -1)), "negative data length -1"},
        {"data count above the largest frame", after(GameServerPeer::HeaderWithCount("T", 5000)),
         "exceed the largest frame of 4096 bytes"},
        {"garbage", after({0xC7, 0x01, 0x02, 0x03}), "negative type length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The limit of 4096 makes a data count of 5000 too large. The garbage case fails on its
        // first two bytes: C7 01 is negative as a signed 16-bit count.
        Start({}, {4096});
        ConnectAndWait();
        peer->SendRaw(c.bytes);
        // Four lines: the connection, the good record, the error and the close.
        ASSERT_TRUE(log.WaitCount(4));
        const auto lines = log.Lines();
        EXPECT_EQ(lines[1], "record Good");
        EXPECT_EQ(lines[2].rfind("error 0 -2 protocol error: ", 0), 0u) << lines[2];
        EXPECT_NE(lines[2].find(c.says), std::string::npos) << lines[2];
        EXPECT_EQ(lines[3], "close");
        EXPECT_TRUE(peer->WaitClosedByClient(1));
    }
}

TEST_F(SessionTest, ReadingWaitsWhileTheOwnerHoldsItsLimitAndGoesOnAsItDelivers) {
    constexpr int64_t kLimit = 64 * 1024;
    constexpr uint32_t kRecords = 100000;
    // The second limit is the number of undelivered bytes at which the session stops reading.
    Start({}, {Protocol::DefaultMaxFrame, kLimit});
    std::mutex m;
    std::vector<Protocol> held;  // taken from the session, not delivered yet
    session->ReceiveBatchDelegate([&](const Session::Ptr& s, std::vector<Protocol>& batch) {
        int64_t bytes = 0;
        // Added up before the records are moved out, since a moved-from record may no longer have
        // the same footprint.
        for (const auto& r : batch) bytes += r.Footprint();
        // Counted before the test thread can take the records, so Delivered never subtracts bytes
        // that weren't added yet.
        s->AddUndelivered(bytes);
        std::lock_guard lock(m);
        for (auto& r : batch) held.push_back(std::move(r));
    });
    ConnectAndWait();
    Bytes flood;
    // Each record carries its number as four big-endian bytes, for the order check below. A frame
    // is 2 + 1 + 4 + 4 = 11 bytes, so the flood is 1,100,000 bytes, far above the 65,536 allowed.
    for (uint32_t i = 0; i < kRecords; ++i) {
        const auto frame = GameServerPeer::Frame("R", {uint8_t(i >> 24), uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)});
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    peer->SendRaw(flood);

    ASSERT_TRUE(WaitUntil([&] { return session->ReadingHeld(); }));
    const auto heldCount = [&] {
        std::lock_guard lock(m);
        return held.size();
    };
    const size_t atHold = heldCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(heldCount(), atHold);  // nothing read meanwhile
    // At most what the receive that reached the limit brought in above it.
    const int64_t bound = kLimit + (Session::MaxReceiveBlock / 11 + 1) * Protocol("R", Octets(4)).Footprint();
    // The 11 in the bound is the frame size. One receive can finish at most MaxReceiveBlock / 11
    // records plus one that an earlier receive had begun.
    EXPECT_LE(session->Undelivered(), bound);

    uint32_t next = 0;
    bool inOrder = true;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<Protocol> taken;
        {
            // Swapping keeps the lock short, so the receive handler isn't blocked while the
            // records are checked.
            std::lock_guard lock(m);
            taken.swap(held);
        }
        int64_t bytes = 0;
        for (const auto& r : taken) {
            const uint8_t* b = r.Data().Buffer();
            // After a mismatch the && no longer evaluates next++, so the count stops and a record
            // lost early on ends in a timeout.
            inOrder = inOrder && (uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]) == next++;
            bytes += r.Footprint();
        }
        // Gives back exactly the footprints added on receipt, which lets reading go on once enough
        // has been returned.
        session->Delivered(bytes);
        return next == kRecords;
    }, std::chrono::seconds(60)));
    EXPECT_TRUE(inOrder);
    // Whatever was added has been subtracted again; a difference between the two sums would show
    // here.
    EXPECT_EQ(session->Undelivered(), 0);
    EXPECT_TRUE(session->Connected());
}

TEST_F(SessionTest, EnciphersAndDecompressesAcrossPieceBoundaries) {
    GameServerPeer::Options o;
    o.inKey = kUpKey;
    o.outKey = kDownKey;
    o.writeChunk = 3;  // every frame arrives in many receives
    Start(o);
    auto out = std::make_shared<Authc::ARCFourSecurity>();
    out->SetParameter(gs::test::Oct(kUpKey));
    auto in = std::make_shared<Authc::DecomARC4Scurity>();
    in->SetParameter(gs::test::Oct(kDownKey));
    // Both are set before connecting, because cipher state has to begin with the first byte in
    // each direction.
    session->OutSecurity(out);
    session->InSecurity(in);
    // Logs the data along with the type, so that text garbled by wrong cipher state is noticed.
    session->ReceiveDelegate([&](const Session::Ptr&, Protocol p) {
        log.Add(p.Type() + ":" + gs::test::Text(p.Data()));
    });
    ConnectAndWait();
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        // The texts grow by three letters each time, from none to 33.
        const std::string text = "payload " + std::to_string(i) + std::string(static_cast<size_t>(i * 3), 'z');
        session->Send(Protocol("R" + std::to_string(i), gs::test::Oct(text)).Encode());
        expected.push_back("R" + std::to_string(i) + ":" + text);
    }
    // Twelve echoes and the "connected" line, which is removed before the comparison.
    ASSERT_TRUE(log.WaitCount(13));
    auto lines = log.Lines();
    lines.erase(lines.begin());
    EXPECT_EQ(lines, expected);
}

TEST_F(SessionTest, FramesQueuedWhileASendRunsLeaveInOneSocketSend) {
    Start({});
    // entered tells the test that the first send is running, and release lets that send go on.
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::vector<int32_t> requests;
    std::mutex requestsLock;
    session->SetSendObserver([&, first = true](int32_t requested) mutable {
        {
            // The lock ends with this block, before the wait, so it isn't held while the send is
            // paused.
            std::lock_guard lock(requestsLock);
            requests.push_back(requested);
        }
        // Only the first call waits; setting the promise a second time would throw.
        if (first) {
            first = false;
            entered.set_value();
            released.wait();  // hold the first send while more frames are queued
        }
    });
    ConnectAndWait();
    const Octets f1 = Frame("One", Bytes(100, 1));
    const Octets f2 = Frame("Two", Bytes(10, 2));
    const Octets f3 = Frame("Three", Bytes(20, 3));
    session->Send(f1);
    // Without this wait the later frames could be queued before the first send begins and leave
    // together with it.
    entered.get_future().wait();
    session->Send(f2);
    session->Send(f3);
    release.set_value();
    ASSERT_TRUE(peer->WaitRecords(3));
    ASSERT_TRUE(log.WaitCount(4));  // the echoes
    std::lock_guard lock(requestsLock);
    // The frames are 109, 19 and 31 bytes, so two sends are expected, of 109 and 50.
    EXPECT_EQ(requests, (std::vector<int32_t>{f1.Length(), f2.Length() + f3.Length()}));
    const auto records = peer->Records();
    EXPECT_EQ(records[0].Type(), "One");
    EXPECT_EQ(records[1].Type(), "Two");
    EXPECT_EQ(records[2].Type(), "Three");
}

TEST_F(SessionTest, PartialSendsAreFollowedByTheRestAndLaterFramesInOrder) {
    GameServerPeer::Options o;
    // While the peer doesn't read, the socket buffers fill up and a large send can only go out in
    // part.
    o.pauseReading = true;
    o.receiveBufferSize = 64 * 1024;
    o.inKey = kUpKey;  // the keystream must follow the order of the bytes on the wire
    // With no echoes, the log stays at the "connected" line.
    o.echo = false;
    Start(o);
    auto out = std::make_shared<Authc::ARCFourSecurity>();
    out->SetParameter(gs::test::Oct(kUpKey));
    session->OutSecurity(out);
    ConnectAndWait();

    Bytes big(8 * 1024 * 1024);
    // The low byte of i * 31 repeats every 256 bytes; adding i >> 12 shifts the pattern every
    // 4096, so lost or swapped blocks change the content. For example, byte 0 is 0 and byte 4096
    // is 1.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
    session->Send(Frame("Big", big));
    // More than the socket buffers hold while the server does not read.
    ASSERT_TRUE(WaitUntil([&] { return session->PartialSends() >= 1; }));
    // Queued while the rest of Big is still unsent. They must go behind it, or they would land in
    // the middle of its data.
    session->Send(Frame("After1", {1}));
    session->Send(Frame("After2", {2, 2}));
    peer->PauseReading(false);

    ASSERT_TRUE(peer->WaitRecords(3, std::chrono::seconds(60)));
    const auto records = peer->Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Type(), "Big");
    // A byte sent twice, skipped or enciphered out of turn would shift the keystream and spoil the
    // data from there on.
    EXPECT_TRUE(gs::test::Valid(records[0].Data()) == big);
    EXPECT_EQ(records[1].Type(), "After1");
    EXPECT_EQ(records[2].Type(), "After2");
    // A partial send needs at least one more to finish the frame.
    EXPECT_GE(session->SocketSends(), 2u);
    EXPECT_EQ(log.Lines().size(), 1u);  // nothing but the connection
}

}  // namespace
