/*
 * Runs the game-server peer on a thread of its own and talks to it with a real client over
 * loopback, checking that a record is echoed and that the connection closes once the lifetime runs
 * out.
 */
#include "peers/RunGameServer.h"

#include <gtest/gtest.h>

#include <asio/ip/address.hpp>
#include <atomic>
#include <thread>

#include "net/AuthcClient.h"
#include "net/ReportLog.h"
#include "net/SocketThreads.h"

using gs::test::ReportLog;

TEST(RunGameServerTest, ServesOnLoopbackUntilItsLifetimeEnds) {
    // Port 0 asks for an ephemeral port, so the callback passes the real number across threads
    // here; 0 means not listening yet.
    std::atomic<uint16_t> port{0};
    std::jthread server([&] { gs::peers::RunGameServer(0, std::chrono::milliseconds(1500),
                                                              [&](uint16_t p) { port = p; }); });
    ASSERT_TRUE(gs::test::WaitUntil([&] { return port != 0; }));

    Authc::SocketThreads threads(1);
    Authc::AuthcClient client(threads.Context());
    ReportLog log;
    log.Attach(client);
    auto s = client.CreateSession("127.0.0.1", port);
    s->Connect();
    ASSERT_TRUE(log.WaitCount(1));
    client.Send(s, Authc::Protocol("Demo.Hello", Authc::Octets()));
    ASSERT_TRUE(log.WaitCount(2));
    EXPECT_EQ(log.Lines()[1], "record Demo.Hello");  // echoed

    server.join();  // returns once the lifetime is over
    ASSERT_TRUE(log.WaitCount(4));
    EXPECT_EQ(log.Lines()[2], "close");  // the server ended the connection
    threads.Stop();
}
