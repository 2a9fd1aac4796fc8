/*
 * Drives an AuthcManager from the test thread, which plays the main thread, against GameServerPeer
 * objects it connects to. Records from a peer pile up in the manager's queues in the background;
 * Run hands them to the RecordingPort as lines of text and sends what Send has queued. Tests that
 * must know what a single Run does first wait on a queue size without running frames, then call
 * Run directly. The fixture's helpers run as many frames as a condition needs. The recorded lines,
 * compared in order, are the main evidence.
 */
#include "net/AuthcManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "net/NetTestUtil.h"
#include "net/ReportLog.h"
#include "peers/GameServerPeer.h"
#include "support/TestSupport.h"

using Authc::AuthcException;
using Authc::AuthcManager;
using Authc::AuthcSessionType;
using Authc::Octets;
using Authc::Protocol;
using Authc::Session;
using gs::peers::GameServerPeer;
using gs::test::WaitUntil;

namespace {

// Writes what reaches the scripts as lines; a test may hook a delivery to
// call back into the manager as a script would.
class RecordingPort : public Authc::ProtocolScriptPort {
public:
    // The kind is written as its number, so "OnConnected 0" in the tests is Logic and "OnConnected
    // 1" is Battle.
    void OnConnected(AuthcSessionType ast) override { Add("OnConnected " + std::to_string(static_cast<int>(ast))); }
    void OnDisconnet(const std::string& failType) override {
        // The line goes in before the hook runs, so whatever the hook causes to be delivered is
        // listed after it.
        Add("OnDisconnet " + failType);
        if (onDisconnet) onDisconnet();
    }
    void DispatchProtocol(Protocol pro) override {
        Add("DispatchProtocol " + pro.Type());
        if (onDispatch) onDispatch(pro);
    }
    void ExceptionProcess(const AuthcException& e) override {
        Add("ExceptionProcess " + std::to_string(e.code) + " " + e.message);
    }

    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Counts lines equal to the whole text, not those that merely begin with it.
    size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;  // main thread only, like the scripts
    std::function<void(const Protocol&)> onDispatch;
    std::function<void()> onDisconnet;
};

class AuthcManagerTest : public ::testing::Test {
protected:
    // The directory is a function static, so it is made once, before the first manager, and
    // outlives each of them until the process exits.
    static void SetUpTestSuite() {
        static gs::test::TempDir data;
        gs::Application::SetPersistentDataDir(data.str());
    }

    AuthcManagerTest() { Make({}); }

    // A new manager (the old one goes first) with options, delivering to a new port.
    void Make(AuthcManager::Options o) {
        // Resetting first ends the old manager before its successor is built. It also destroys the
        // old port, so the raw pointer is stale until it is set again below.
        manager.reset();
        auto p = std::make_unique<RecordingPort>();
        // The pointer is taken before the move because the manager owns the port from then on. It
        // is valid until the next Make.
        port = p.get();
        manager = std::make_unique<AuthcManager>(std::move(p), o);
    }

    // Runs frames until pred holds (bounded); true if it did.
    bool RunUntil(const std::function<bool()>& pred) {
        // The predicate is checked after each Run, so it sees what that frame delivered. The
        // number of frames is unknown, which is why tests about a single frame avoid this helper.
        return WaitUntil([&] {
            manager->Run();
            return pred();
        });
    }
    // Looks at everything recorded so far, so a line from an earlier connection satisfies it too;
    // a test awaiting a repeat has to count instead.
    bool RunUntilLine(const std::string& line) {
        return RunUntil([&] { return port->Count(line) > 0; });
    }
    // Returns void because the ASSERT macros need that. Afterwards the port's first line is
    // "OnConnected 0", which the expected lists below start with.
    void ConnectLogic(GameServerPeer& peer) {
        manager->Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
        ASSERT_TRUE(RunUntilLine("OnConnected 0"));
        ASSERT_TRUE(peer.WaitAccepted(1));  // so that what the peer sends reaches this connection
    }

    RecordingPort* port = nullptr;
    std::unique_ptr<AuthcManager> manager;
};

TEST_F(AuthcManagerTest, RecordsGoOutInRunAndRepliesReachDispatchProtocol) {
    GameServerPeer peer;
    ConnectLogic(peer);
    manager->Send(AuthcSessionType::Logic, Protocol("Hello", gs::test::Oct("x")));
    // Send only queues the record; nothing is written until Run.
    EXPECT_EQ(manager->SendQueueSize(), 1u);  // leaves in the next Run
    ASSERT_TRUE(RunUntilLine("DispatchProtocol Hello"));
    // Comparing the whole list also shows that nothing else was delivered, such as a second copy
    // or an error.
    EXPECT_EQ(port->lines, (std::vector<std::string>{"OnConnected 0", "DispatchProtocol Hello"}));
}

TEST_F(AuthcManagerTest, TheScriptsFirstRecordIsFirstOnTheWireAndTheKeepAliveFollows) {
    AuthcManager::Options o;
    o.keepAliveTime = 500;
    Make(o);
    GameServerPeer peer;
    // Minus one means that no record has been seen yet. It is atomic because the responder sets it
    // while the test thread polls it.
    std::atomic<int> keepAlivesBeforeFirst{-1};
    peer.SetResponder([&](const Protocol&) {
        // Set afresh on each call, since a failed exchange overwrites it with the current value.
        // Only the first record finds -1, so later ones cannot change the count it stored.
        int none = -1;
        keepAlivesBeforeFirst.compare_exchange_strong(none, static_cast<int>(peer.KeepAlivesReceived()));
        return std::vector<Protocol>{};
    });
    ConnectLogic(peer);
    manager->Send(AuthcSessionType::Logic, Protocol("First", Octets()));
    manager->Run();
    ASSERT_TRUE(WaitUntil([&] { return keepAlivesBeforeFirst.load() >= 0; }));  // the responder has seen it
    EXPECT_EQ(keepAlivesBeforeFirst.load(), 0);
    // Without this the zero above would also hold for a manager that sends no keep-alive at all.
    EXPECT_TRUE(peer.WaitKeepAlives(1));  // every session gets the keep-alive
}

TEST_F(AuthcManagerTest, SecondConnectOfAKindDoesNothing) {
    GameServerPeer peer;
    manager->Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), false);
    // No Run comes between the two calls, so the first attempt has not been reported yet when the
    // second is made. The kind counts as taken from Connect on, not from OnConnected.
    manager->Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), false);
    ASSERT_TRUE(RunUntilLine("OnConnected 0"));
    EXPECT_EQ(manager->Client().Sessions().size(), 1u);
    EXPECT_TRUE(peer.WaitAccepted(1));
    EXPECT_EQ(peer.Accepted(), 1u);
    EXPECT_EQ(port->Count("OnConnected 0"), 1u);
}

TEST_F(AuthcManagerTest, ConnectingBattleWhileLogicIsConnectedEmptiesEveryQueue) {
    GameServerPeer logic;
    GameServerPeer battle;
    ConnectLogic(logic);
    for (const char* t : {"R1", "R2", "R3"}) logic.Send(Protocol(t, Octets()));
    // Waits without running a frame; a Run here would deliver the records and leave nothing for
    // the Connect to clear.
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 3; }));
    manager->Send(AuthcSessionType::Logic, Protocol("Queued", Octets()));

    manager->Connect(AuthcSessionType::Battle, battle.Address(), battle.Port(), true);
    // Checked before the next Run, so it is Connect itself that empties the queues: three received
    // records and one unsent record are gone.
    EXPECT_EQ(manager->ReceiveQueueSize(), 0u);
    EXPECT_EQ(manager->SendQueueSize(), 0u);
    ASSERT_TRUE(RunUntilLine("OnConnected 1"));
    EXPECT_EQ(port->lines, (std::vector<std::string>{"OnConnected 0", "OnConnected 1"}));
    // "Queued" was discarded, not sent late, although the frames that waited for Battle could have
    // carried it.
    EXPECT_TRUE(logic.Records().empty());
}

// Both ways of losing a connection must give the same order: the last good record, the disconnect,
// then the exception. The scripts thus see valid data before they learn of the end.
TEST_F(AuthcManagerTest, RecordsBeforeACloseOrABadFrameReachDispatchProtocolFirst) {
    const struct {
        const char* name;
        bool badFrame;
        std::string error;
    } cases[] = {
        {"the server closes after its last record", false, "ExceptionProcess 0 socket closed by server"},
        {"a bad frame follows the last record", true, "ExceptionProcess -2 protocol error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make({});
        GameServerPeer::Options o;
        o.closeAfterRecords = c.badFrame ? -1 : 2;  // on "Kick", once the echo of "Last" is written
        GameServerPeer peer(o);
        ConnectLogic(peer);
        if (c.badFrame) {
            // A valid frame and a header with a count of -1 go out in one block, so the good
            // record must survive although the bytes right behind it are invalid.
            auto bytes = GameServerPeer::Frame("Last", {1});
            const auto bad = GameServerPeer::HeaderWithCount("T", -1);
            bytes.insert(bytes.end(), bad.begin(), bad.end());
            peer.SendRaw(bytes);
        } else {
            manager->Send(AuthcSessionType::Logic, Protocol("Last", Octets()));
            manager->Send(AuthcSessionType::Logic, Protocol("Kick", Octets()));
            manager->Run();
        }
        // Everything has arrived, and the kind is free, before the next Run.
        ASSERT_TRUE(WaitUntil([&] { return manager->ExceptionQueueSize() == 1 && manager->DisconnectQueueSize() == 1; }));
        // The session is gone before any Run has reported it, so a script told of the disconnect
        // can connect the same kind again.
        EXPECT_FALSE(manager->GetSession(AuthcSessionType::Logic));
        // The four lines are OnConnected from the setup, then the record, the disconnect and the
        // exception, at indexes 0 to 3.
        ASSERT_TRUE(RunUntil([&] { return port->lines.size() >= 4; }));
        ASSERT_EQ(port->lines.size(), 4u);
        EXPECT_EQ(port->lines[1], "DispatchProtocol Last");
        EXPECT_EQ(port->lines[2], "OnDisconnet Str_player_offline_error");
        // A search that may match only at position 0 is a prefix test. It is needed because the
        // protocol error goes on with details that the table leaves out.
        EXPECT_EQ(port->lines[3].rfind(c.error, 0), 0u) << port->lines[3];
    }
}

TEST_F(AuthcManagerTest, RunDeliversWithinItsBudgetAtLeastOneRecordAFrameTheRestInOrder) {
    const struct {
        const char* name;
        std::chrono::microseconds budget;
        std::chrono::milliseconds dispatch;
        // For the second case three sleeps of at least 1 ms use up the 3 ms, and the limit of 4
        // leaves room for one record more.
        size_t most;  // records a Run may deliver
    } cases[] = {
        {"no budget", std::chrono::microseconds(0), std::chrono::milliseconds(0), 1},
        // Each record takes at least 1 ms, so the budget is spent after 3.
        {"3 ms for records of 1 ms", std::chrono::microseconds(3000), std::chrono::milliseconds(1), 4},
    };
    constexpr int kRecords = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthcManager::Options o;
        o.runBudget = c.budget;
        Make(o);
        GameServerPeer peer;
        ConnectLogic(peer);
        for (int i = 0; i < kRecords; ++i) peer.Send(Protocol("R" + std::to_string(i), Octets()));
        // With all records queued beforehand, a frame that delivers nothing cannot be excused by
        // data still on its way.
        ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == kRecords; }));
        port->onDispatch = [&](const Protocol&) { std::this_thread::sleep_for(c.dispatch); };
        std::vector<std::string> expected{"OnConnected 0"};
        for (int i = 0; i < kRecords; ++i) expected.push_back("DispatchProtocol R" + std::to_string(i));
        // The list starts at one line and ends at 21. At one record or more a frame, 20 frames are
        // enough, so reaching kRecords frames means that delivery has stalled.
        for (int frames = 0; port->lines.size() < expected.size(); ++frames) {
            ASSERT_LT(frames, kRecords);
            const size_t before = port->lines.size();
            manager->Run();
            EXPECT_GE(port->lines.size() - before, 1u);
            EXPECT_LE(port->lines.size() - before, c.most);
        }
        EXPECT_EQ(port->lines, expected);
    }
}

TEST_F(AuthcManagerTest, AFloodedSessionStopsReadingNearItsLimitAndDeliversEverythingInOrder) {
    constexpr int64_t kLimit = 64 * 1024;
    constexpr uint32_t kRecords = 60000;
    // Nothing here may depend on how fast the machine is: no keep-alive and
    // no end of the peer while the test runs, and every wait is for a state,
    // bounded only against a stall.
    constexpr std::chrono::minutes kStall(2);
    AuthcManager::Options o;
    o.receiveLimit = kLimit;
    o.runBudget = std::chrono::microseconds(0);  // one record a frame: the flood always leads
    o.keepAliveTime = 60 * 60 * 1000;
    Make(o);
    GameServerPeer::Options po;
    po.lifetime = std::chrono::minutes(4);
    GameServerPeer peer(po);
    ConnectLogic(peer);
    std::vector<uint8_t> flood;
    for (uint32_t i = 0; i < kRecords; ++i) {
        // The record's index, high byte first, is its whole payload: 300 becomes 0, 0, 1, 44. The
        // delivery hook puts it together again to check the order.
        const auto frame = GameServerPeer::Frame("R", {uint8_t(i >> 24), uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)});
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    peer.SendRaw(flood);
    // Kept for the whole test so that the session's count of undelivered bytes can be read during
    // and after delivery.
    const auto session = manager->GetSession(AuthcSessionType::Logic);
    ASSERT_TRUE(session);
    ASSERT_TRUE(WaitUntil([&] { return session->ReadingHeld(); }, kStall));
    // At most what one more receive brought in above the limit, with room
    // for as many records again in its vector.
    const int64_t perRecord = Protocol("R", Octets(4)).Footprint();
    // One receive is reckoned at 11 bytes a record, plus one record for the remainder of the
    // division. That count is doubled for the vector's spare room and added to the limit.
    const int64_t bound = kLimit + 2 * (Session::MaxReceiveBlock / 11 + 1) * perRecord;
    EXPECT_LE(session->Undelivered(), bound);
    EXPECT_LE(static_cast<int64_t>(manager->ReceiveQueueSize()) * perRecord, bound);
    // If all records were queued, reading would never have paused and the bounds above would prove
    // little.
    EXPECT_LT(manager->ReceiveQueueSize(), kRecords);

    // Records dropped by a clear count as delivered: the session reads on.
    // (What it holds now is what arrived since, so it is not read here.)
    manager->ClearMessageQueue();
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() > 0; }, kStall));

    uint32_t next = 0;
    bool inOrder = true;
    port->onDispatch = [&](const Protocol& p) {
        const uint8_t* b = p.Data().Buffer();
        const uint32_t i = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
        // The clear dropped an unknown number of records, so the first index delivered is taken as
        // it comes. From then on each must be one more than the last: after 5000 only 5001 passes.
        inOrder = inOrder && (next == 0 || i == next);
        next = i + 1;
        EXPECT_LE(session->Undelivered(), bound);
    };
    // Index 59999 is the last record, and it sets next to 60000. Losing it would end in the wait's
    // timeout, not in an endless loop.
    while (next != kRecords) {
        // Between reads of the socket there may be nothing to deliver.
        ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() > 0; }, kStall)) << "stalled at " << next;
        manager->Run();
    }
    EXPECT_TRUE(inOrder);
    // The records dropped by the clear must have been subtracted too, or the count would stay
    // above zero.
    EXPECT_EQ(session->Undelivered(), 0);
}

TEST_F(AuthcManagerTest, AKindWhoseServerClosedConnectsAgainBesideTheOther) {
    GameServerPeer logic;
    GameServerPeer::Options o;
    // The peer closes a connection on its first record, so "Bye" alone ends the Battle session
    // while Logic stays up.
    o.closeAfterRecords = 1;
    GameServerPeer battle(o);
    ConnectLogic(logic);
    manager->Connect(AuthcSessionType::Battle, battle.Address(), battle.Port(), true);
    ASSERT_TRUE(RunUntilLine("OnConnected 1"));
    ASSERT_TRUE(battle.WaitAccepted(1));
    manager->Send(AuthcSessionType::Battle, Protocol("Bye", Octets()));
    ASSERT_TRUE(RunUntilLine("OnDisconnet Str_player_offline_error"));
    EXPECT_TRUE(manager->GetSession(AuthcSessionType::Logic));
    EXPECT_FALSE(manager->GetSession(AuthcSessionType::Battle));

    manager->Connect(AuthcSessionType::Battle, battle.Address(), battle.Port(), true);
    // The first connection's line is still recorded, so only a count of two proves the second
    // connection.
    ASSERT_TRUE(RunUntil([&] { return port->Count("OnConnected 1") == 2; }));
    EXPECT_TRUE(battle.WaitAccepted(2));
}

TEST_F(AuthcManagerTest, ResolutionFailuresThatNeedNoResolverReachTheNextRunAndFreeTheKindAtOnce) {
    // Number and text are taken from the library because both differ between platforms.
    const std::error_code notFound = asio::error::host_not_found;
    const struct {
        const char* host;
        std::string line;
    } cases[] = {
        {"", "ExceptionProcess -1 host name is empty"},
        {"999.1.1.1", "ExceptionProcess -1 host name is neither an address nor a name: 999.1.1.1"},
        {"nowhere.invalid", "ExceptionProcess " + std::to_string(notFound.value()) + " " + notFound.message() +
                                ": nowhere.invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // The manager is shared by all cases, so the lines of the previous one have to go first.
        port->lines.clear();
        manager->Connect(AuthcSessionType::Logic, c.host, 4000, true);
        EXPECT_FALSE(manager->GetSession(AuthcSessionType::Logic));  // the kind is free again
        EXPECT_TRUE(manager->Client().Sessions().empty());
        manager->Run();
        EXPECT_EQ(port->lines, std::vector<std::string>{c.line});
        // A second attempt is not ignored: it is reported too, and nothing else.
        manager->Connect(AuthcSessionType::Logic, c.host, 4000, true);
        manager->Run();
        // The second frame would show a report that came late or twice; the list must still hold
        // just two lines.
        manager->Run();
        EXPECT_EQ(port->lines, (std::vector<std::string>{c.line, c.line}));
    }
}

TEST_F(AuthcManagerTest, RecordForAKindStillConnectingIsDroppedAtRun) {
    GameServerPeer peer;
    // Every socket thread held: the connect cannot complete until released.
    std::mutex m;
    std::condition_variable cv;
    int held = 0;
    bool release = false;
    // This matches the manager under test because the fixture built it with default options. With
    // fewer blockers than threads, a free one could complete the connect.
    const int threads = AuthcManager::Options{}.threads;
    for (int i = 0; i < threads; ++i)
        asio::post(manager->Client().Context(), [&] {
            std::unique_lock lock(m);
            ++held;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        });
    // May run twice, once by the test and once by the guard; the second call only sets the flag
    // again.
    const auto releaseThreads = [&] {
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    };
    // Released on every way out, or the manager's threads would never join.
    const std::unique_ptr<void, std::function<void(void*)>> guard(&held, [&](void*) { releaseThreads(); });
    {
        std::unique_lock lock(m);
        // Only once every blocker is waiting is it certain that the Connect below stays pending.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return held == threads; }));
    }

    manager->Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
    manager->Send(AuthcSessionType::Logic, Protocol("TooEarly", Octets()));
    EXPECT_EQ(manager->SendQueueSize(), 1u);  // a kind with a session queues it
    manager->Run();
    // Run took the record out although its session was not connected yet. It is not kept for
    // later, as the peer's records at the end confirm.
    EXPECT_EQ(manager->SendQueueSize(), 0u);
    releaseThreads();

    ASSERT_TRUE(RunUntilLine("OnConnected 0"));
    manager->Send(AuthcSessionType::Logic, Protocol("InTime", Octets()));
    ASSERT_TRUE(RunUntilLine("DispatchProtocol InTime"));
    const auto records = peer.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Type(), "InTime");
}

TEST_F(AuthcManagerTest, RecordQueuedByADeliveryLeavesInTheSameRun) {
    GameServerPeer::Options o;
    // An echoed reply would be delivered here again and answered in turn, without end.
    o.echo = false;
    GameServerPeer peer(o);
    ConnectLogic(peer);
    port->onDispatch = [&](const Protocol& p) {
        manager->Send(AuthcSessionType::Logic, Protocol("ReplyTo" + p.Type(), Octets()));
    };
    peer.Send(Protocol("Ask", Octets()));
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 1; }));
    // The reply can leave in this frame only if Run sends after it delivers.
    manager->Run();  // the only Run after the record arrived
    ASSERT_TRUE(peer.WaitRecords(1));
    EXPECT_EQ(peer.Records()[0].Type(), "ReplyToAsk");
}

TEST_F(AuthcManagerTest, CloseFromADeliveryDropsTheRestOfTheBatch) {
    GameServerPeer peer;
    ConnectLogic(peer);
    for (const char* t : {"R1", "R2", "R3"}) peer.Send(Protocol(t, Octets()));
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 3; }));
    // Close is called while Run is still going through the records, so Run has to notice that R2
    // and R3 are no longer wanted.
    port->onDispatch = [&](const Protocol&) { manager->Close(); };
    manager->Run();
    EXPECT_EQ(port->lines, (std::vector<std::string>{"OnConnected 0", "DispatchProtocol R1"}));
    EXPECT_EQ(manager->ReceiveQueueSize(), 0u);
    EXPECT_TRUE(manager->Client().Sessions().empty());
    ASSERT_TRUE(peer.WaitClosedByClient(1));
    manager->Run();
    EXPECT_EQ(port->lines.size(), 2u);  // a script's own Close is never reported back
}

TEST_F(AuthcManagerTest, TextsAndOctetsConvertAsUtf8) {
    const std::string text = "h\xC3\xA9llo \xE2\x9C\x93";  // é and a check mark
    const Octets o = AuthcManager::StringToOctets(text);
    // One byte for h, two for the accented letter, three for "llo", one for the space and three
    // for the check mark.
    EXPECT_EQ(o.Length(), 10);
    EXPECT_EQ(AuthcManager::OctetsToString(o), text);
}

}  // namespace
