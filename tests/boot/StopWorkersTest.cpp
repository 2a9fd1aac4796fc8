#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "boot/Boot.h"
#include "engine/core/Application.h"
#include "engine/http/HttpClient.h"
#include "net/AuthcManager.h"
#include "net/NetTestUtil.h"
#include "net/ReportLog.h"
#include "support/TestSupport.h"

namespace {

// Threads of this process, the main thread included.
size_t Threads() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// What the host program does at exit, with workers of every kind running
// where a process keeps them: in managers and statics that are never destroyed.
TEST(StopWorkersTest, NoThreadOfTheShellOutlivesIt) {
    gs::test::TempDir data;
    gs::Application::SetPersistentDataDir(data.str());
    const size_t before = Threads();

    // Nothing listens on the discard port: the lookup and the connect fail
    // quickly, and the threads that ran them stay.
    const bool byName = gs::test::LocalhostInHostsFile();
    Authc::AuthcManager::GetInstance().Connect(Authc::AuthcSessionType::Logic, byName ? "localhost" : "127.0.0.1",
                                               9, true);
    static auto* http = new gs::HttpClient;
    gs::HttpRequest get;
    get.url = "http://127.0.0.1:9/";
    const auto request = http->Send(get, [](const gs::HttpResponse&) {});
    // The socket threads, the HTTP worker, and with a name the resolver's thread.
    const size_t workers = Authc::AuthcManager::Options{}.threads + 1 + (byName ? 1 : 0);
    ASSERT_TRUE(gs::test::WaitUntil([&] { return Threads() == before + workers; })) << Threads();

    gs::StopWorkers();
    EXPECT_EQ(Threads(), before);
}

}  // namespace
