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
using gs::peers::GameServerPeer;
using gs::test::WaitUntil;

namespace {

// Writes what reaches the scripts as lines; a test may hook a delivery to
// call back into the manager as a script would.
class RecordingPort : public Authc::ProtocolScriptPort {
public:
    void OnConnected(AuthcSessionType ast) override { Add("OnConnected " + std::to_string(static_cast<int>(ast))); }
    void OnDisconnet(const std::string& failType) override {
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
    size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;  // main thread only, like the scripts
    std::function<void(const Protocol&)> onDispatch;
    std::function<void()> onDisconnet;
};

class AuthcManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static gs::test::TempDir data;
        gs::Application::SetPersistentDataDir(data.str());
    }

    AuthcManagerTest() {
        auto p = std::make_unique<RecordingPort>();
        port = p.get();
        AuthcManager::Options o;
        o.keepAliveTime = 10000;
        manager = std::make_unique<AuthcManager>(std::move(p), o);
    }

    // Runs frames until pred holds (bounded); true if it did.
    bool RunUntil(const std::function<bool()>& pred) {
        return WaitUntil([&] {
            manager->Run();
            return pred();
        });
    }
    bool RunUntilLine(const std::string& line) {
        return RunUntil([&] { return port->Count(line) > 0; });
    }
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
    EXPECT_EQ(manager->SendQueueSize(), 1u);  // leaves in the next Run
    ASSERT_TRUE(RunUntilLine("DispatchProtocol Hello"));
    EXPECT_EQ(port->lines, (std::vector<std::string>{"OnConnected 0", "DispatchProtocol Hello"}));
    EXPECT_EQ(peer.KeepAlivesReceived(), 1u);  // every session gets the keep-alive
}

TEST_F(AuthcManagerTest, SecondConnectOfAKindDoesNothing) {
    GameServerPeer peer;
    manager->Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), false);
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
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 3; }));
    manager->Send(AuthcSessionType::Logic, Protocol("Queued", Octets()));

    manager->Connect(AuthcSessionType::Battle, battle.Address(), battle.Port(), true);
    EXPECT_EQ(manager->ReceiveQueueSize(), 0u);
    EXPECT_EQ(manager->SendQueueSize(), 0u);
    ASSERT_TRUE(RunUntilLine("OnConnected 1"));
    EXPECT_EQ(port->lines, (std::vector<std::string>{"OnConnected 0", "OnConnected 1"}));
    EXPECT_TRUE(logic.Records().empty());
}

TEST_F(AuthcManagerTest, WithNoSessionRunDeliversDisconnectionsAndErrorsOnly) {
    GameServerPeer peer;
    ConnectLogic(peer);
    for (const char* t : {"R1", "R2"}) peer.Send(Protocol(t, Octets()));
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 2; }));
    peer.CloseConnections();
    ASSERT_TRUE(WaitUntil([&] { return manager->ExceptionQueueSize() == 1; }));
    EXPECT_FALSE(manager->GetSession(AuthcSessionType::Logic));

    manager->Run();
    EXPECT_EQ(port->lines, (std::vector<std::string>{"OnConnected 0", "OnDisconnet Str_player_offline_error",
                                                     "ExceptionProcess 0 socket closed by server"}));
    EXPECT_EQ(manager->ReceiveQueueSize(), 2u);  // kept while no session is registered
}

TEST_F(AuthcManagerTest, AKindWhoseServerClosedConnectsAgainBesideTheOther) {
    GameServerPeer logic;
    GameServerPeer::Options o;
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
    ASSERT_TRUE(RunUntil([&] { return port->Count("OnConnected 1") == 2; }));
    EXPECT_TRUE(battle.WaitAccepted(2));
}

TEST_F(AuthcManagerTest, FailedResolutionGivesOneExceptionProcessAndNothingElse) {
    const std::error_code notFound = asio::error::host_not_found;
    const struct {
        const char* host;
        std::string line;
    } cases[] = {
        {"", "ExceptionProcess -1 host name is empty"},
        {"nowhere.invalid", "ExceptionProcess " + std::to_string(notFound.value()) + " " + notFound.message() +
                                ": nowhere.invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        port->lines.clear();
        manager->Connect(AuthcSessionType::Logic, c.host, 4000, true);
        ASSERT_TRUE(RunUntilLine(c.line));
        EXPECT_FALSE(manager->GetSession(AuthcSessionType::Logic));  // the kind is free again
        EXPECT_TRUE(manager->Client().Sessions().empty());
        manager->Run();
        EXPECT_EQ(port->lines, std::vector<std::string>{c.line});
    }
}

TEST_F(AuthcManagerTest, RecordForAKindStillConnectingIsDroppedAtRun) {
    GameServerPeer peer;
    // Every socket thread held: the connect cannot complete until released.
    std::mutex m;
    std::condition_variable cv;
    int held = 0;
    bool release = false;
    const int threads = AuthcManager::Options{}.threads;
    for (int i = 0; i < threads; ++i)
        asio::post(manager->Client().Context(), [&] {
            std::unique_lock lock(m);
            ++held;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        });
    const auto releaseThreads = [&] {
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    };
    // Released on every way out, or the manager's threads would never join.
    const std::unique_ptr<void, std::function<void(void*)>> guard(&held, [&](void*) { releaseThreads(); });
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return held == threads; }));
    }

    manager->Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
    manager->Send(AuthcSessionType::Logic, Protocol("TooEarly", Octets()));
    EXPECT_EQ(manager->SendQueueSize(), 1u);  // a kind with a session queues it
    manager->Run();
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
    o.echo = false;
    GameServerPeer peer(o);
    ConnectLogic(peer);
    port->onDispatch = [&](const Protocol& p) {
        manager->Send(AuthcSessionType::Logic, Protocol("ReplyTo" + p.Type(), Octets()));
    };
    peer.Send(Protocol("Ask", Octets()));
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 1; }));
    manager->Run();  // the only Run after the record arrived
    ASSERT_TRUE(peer.WaitRecords(1));
    EXPECT_EQ(peer.Records()[0].Type(), "ReplyToAsk");
}

TEST_F(AuthcManagerTest, CloseFromADeliveryDropsTheRestOfTheBatch) {
    GameServerPeer peer;
    ConnectLogic(peer);
    for (const char* t : {"R1", "R2", "R3"}) peer.Send(Protocol(t, Octets()));
    ASSERT_TRUE(WaitUntil([&] { return manager->ReceiveQueueSize() == 3; }));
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
    EXPECT_EQ(o.Length(), 10);
    EXPECT_EQ(AuthcManager::OctetsToString(o), text);
}

}  // namespace
