// HTTPS through the engine's client: a server whose certificate nobody vouches
// for is refused, so downloads and platform replies cannot be served by
// whoever happens to answer on the way.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/http/HttpClient.h"
#include "support/TestSupport.h"

namespace {

TEST(HttpsTest, AnUnverifiedCertificateIsRefused) {
    gs::test::TempDir tmp;
    std::string cert = (tmp.path() / "cert.pem").string();
    std::string key = (tmp.path() / "key.pem").string();
    // The certificate is signed with its own key, so no authority stands behind it. The -nodes
    // option leaves the key unencrypted, and the server can load it without a passphrase.
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                      " -out " + cert + " > /dev/null 2>&1";
    // A machine without a working openssl command skips the test and does not fail it.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("served", "text/plain"); });
    // Bound before the thread starts, so the port is known when the URL is built.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    std::optional<gs::HttpResponse> got;
    {
        gs::HttpClient client;
        gs::HttpRequest req;
        req.url = "https://127.0.0.1:" + std::to_string(port) + "/secret";
        auto handle = client.Send(req, [&](const gs::HttpResponse& r) { got = r; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            gs::MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Stopping and joining come before the assertions: a failed ASSERT returns at once, and
    // destroying a thread that is still joinable ends the process.
    server.stop();
    serving.join();

    ASSERT_TRUE(got);
    EXPECT_FALSE(got->IsSuccess());
    // Even a failed response must not hand over what the server sent.
    EXPECT_NE(got->body, "served");
    EXPECT_FALSE(got->error.empty());
}

}  // namespace
