#include "shell/CrashReporter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/core/Application.h"
#include "support/TestSupport.h"

namespace {

// The desktop reporter writes a report into the writable data directory when
// the process dies of a fatal signal, and the process still dies of it.
TEST(CrashReporterTest, AFatalSignalLeavesAReport) {
    gs::test::TempDir tmp;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        gs::Application::SetPersistentDataDir(tmp.str());
        auto& reporter = gs::CrashReporter::Get();
        reporter.SetDebugMode(false);
        reporter.Init("test-app");
        reporter.EnableExceptionHandler();
        std::raise(SIGABRT);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    std::string report = gs::test::ReadFile(tmp.path() / ("crash-" + std::to_string(child) + ".txt"));
    EXPECT_NE(report.find("app id: test-app"), std::string::npos) << report;
    EXPECT_NE(report.find("signal: SIGABRT"), std::string::npos) << report;
}

}  // namespace
