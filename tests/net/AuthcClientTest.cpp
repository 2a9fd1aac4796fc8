/*
 * Checks how AuthcClient turns a host text and a port into a session, and what its handlers report
 * while sessions connect, exchange records and close. Reports arrive from the socket threads, so a
 * test waits for a number of log lines before it compares them. Bad hosts are the exception: they
 * are reported before CreateSession returns.
 */
#include "net/AuthcClient.h"

#include <gtest/gtest.h>

#include <asio/error.hpp>
#include <asio/ip/address.hpp>
#include <memory>
#include <string>
#include <vector>

#include "net/NetTestUtil.h"
#include "net/ReportLog.h"
#include "net/SocketThreads.h"
#include "peers/GameServerPeer.h"

using Authc::AuthcClient;
using Authc::EErrors;
using Authc::Octets;
using Authc::Protocol;
using Authc::Session;
using gs::peers::GameServerPeer;
using gs::test::ReportLog;
using gs::test::WaitUntil;

namespace {

class AuthcClientTest : public ::testing::Test {
protected:
    // Attached before a session exists, so that no report is missed.
    AuthcClientTest() { log.Attach(client); }
    // Stops the threads while client and log still exist, as a handler running later would use
    // destroyed members.
    void TearDown() override { threads.Stop(); }

    // Waits until no session of the test has anything pending.
    static bool Settled(const std::vector<Session::Ptr>& sessions) {
        return WaitUntil([&] {
            for (const auto& s : sessions)
                if (s.use_count() > 2) return false;  // the vector's and the caller's copy
            return true;
        });
    }

    // Must stay above client, which is built from its context and destroyed before it.
    Authc::SocketThreads threads;
    ReportLog log;
    AuthcClient client{threads.Context()};
};

TEST_F(AuthcClientTest, LiteralAddressesAreTakenAsTheyAre) {
    for (const char* host : {"127.0.0.1", "::1", "10.1.2.3"}) {
        auto s = client.CreateSession(host, 4000);
        ASSERT_TRUE(s) << host;
        EXPECT_EQ(s->Ip(), asio::ip::make_address(host));
        EXPECT_EQ(s->Port(), 4000);
        EXPECT_FALSE(s->Connected());
    }
    // The test's own pointers are gone by now, so the client's list is what keeps the sessions.
    EXPECT_EQ(client.Sessions().size(), 3u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AuthcClientTest, HostTextsThatAreNoNamesReportDnsMinusOne) {
    // The lengths are one past each limit: a label of 64 and a name of 254. The long name is also
    // one overlong label, so its message shows that the whole length is checked first.
    const struct {
        std::string host;
        const char* says;
    } cases[] = {
        {"", "host name is empty"},
        {"bad host", "invalid character"},
        {"a..b", "empty label"},
        {std::string(64, 'a') + ".example", "label longer than 63"},
        {std::string(254, 'a'), "longer than 253"},
        {"999.1.1.1", "neither an address nor a name"},
        {"-game.example", "beginning with '-'"},
        {"game-.example", "ending in '-'"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(client.CreateSession(c.host, 4000)) << c.host;
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        // An rfind that may only match at 0 is a test for the prefix: no session, EErrors::DNS as
        // 2, then the code -1.
        EXPECT_EQ(lines[0].rfind("(no session) error 2 -1 ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(client.Sessions().empty());
}

TEST_F(AuthcClientTest, NamesAreResolvedWhenTheSessionConnects) {
    if (!gs::test::LocalhostInHostsFile()) GTEST_SKIP() << "no hosts-file entry for localhost";
    GameServerPeer peer;
    auto s = client.CreateSession("localhost", peer.Port());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Ip().is_unspecified());  // nothing resolved on the caller's thread
    s->Connect();
    ASSERT_TRUE(log.WaitCount(1));
    EXPECT_EQ(log.Lines()[0], "connected");
    EXPECT_EQ(s->Ip(), asio::ip::make_address("127.0.0.1"));
    client.Send(s, Protocol("ByName", Octets()));
    ASSERT_TRUE(log.WaitCount(2));
    EXPECT_EQ(log.Lines()[1], "record ByName");
}

TEST_F(AuthcClientTest, NamesUnderInvalidFailAtOnceWithTheResolversCode) {
    const std::error_code notFound = asio::error::host_not_found;
    // The ending counts in capitals and with a closing dot too, and the message repeats the host
    // as it was given.
    for (const char* host : {"nowhere.invalid", "gs.test.INVALID."}) {
        log.Clear();
        EXPECT_FALSE(client.CreateSession(host, 4000)) << host;
        // Reported before CreateSession returned: nothing was left to a resolver.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"(no session) " + ReportLog::Error(EErrors::DNS, notFound.value(),
                                                                                       notFound.message() + ": " + host)});
    }
    EXPECT_TRUE(client.Sessions().empty());
}

TEST_F(AuthcClientTest, RecordsBeforeTheConnectionAreDroppedAfterItSent) {
    GameServerPeer peer;
    auto s = client.CreateSession(peer.Address(), peer.Port());
    client.Send(s, Protocol("Early", Octets()));
    s->Connect();
    ASSERT_TRUE(log.WaitCount(1));
    client.Send(s, Protocol("Late", Octets()));
    ASSERT_TRUE(log.WaitCount(2));  // the echo
    // Records keep their order on a connection, so the echo of "Late" proves that "Early" was
    // dropped and is not still on its way.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"connected", "record Late"}));
    ASSERT_EQ(peer.Records().size(), 1u);
    EXPECT_EQ(peer.Records()[0].Type(), "Late");
}

TEST_F(AuthcClientTest, CloseAllEmptiesTheListAndSilencesEverySession) {
    GameServerPeer peer;
    std::vector<Session::Ptr> sessions;
    for (int i = 0; i < 2; ++i) {
        sessions.push_back(client.CreateSession(peer.Address(), peer.Port()));
        sessions.back()->Connect();
    }
    // Both connections must be reported before the close, which silences whatever has not been
    // reported yet.
    ASSERT_TRUE(log.WaitCount(2));
    client.CloseAll();
    EXPECT_TRUE(client.Sessions().empty());
    ASSERT_TRUE(peer.WaitClosedByClient(2));
    // Pending work may still report something after the peer saw the close; the log is compared
    // only once that can no longer happen.
    ASSERT_TRUE(Settled(sessions));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"connected", "connected"}));
}

TEST_F(AuthcClientTest, ServerClosedSessionLeavesTheListAfterTheCloseHandler) {
    GameServerPeer::Options o;
    o.closeAfterRecords = 1;
    GameServerPeer peer(o);
    auto s = client.CreateSession(peer.Address(), peer.Port());
    // Written by the handler on a socket thread and read by the test, hence atomic.
    std::atomic<bool> listedDuringClose{false};
    client.OnCloseDelegate([&](const Session::Ptr& closed) {
        // The handler calls back into the client, so it must not be run with the session list
        // locked.
        const auto live = client.Sessions();
        listedDuringClose = live.size() == 1 && live[0] == closed;
        log.Add("close");
    });
    s->Connect();
    ASSERT_TRUE(log.WaitCount(1));
    client.Send(s, Protocol("Bye", Octets()));
    ASSERT_TRUE(log.WaitCount(3));
    EXPECT_EQ(log.Lines()[1], "close");
    EXPECT_EQ(log.Lines()[2], ReportLog::Error(EErrors::Socket, 0, "socket closed by server"));
    EXPECT_TRUE(listedDuringClose);
    // Read without a further wait, so the session has to be off the list before the error, the
    // third line, is reported.
    EXPECT_TRUE(client.Sessions().empty());
}

}  // namespace
