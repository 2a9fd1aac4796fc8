#include "shell/LogManager.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/World.h"
#include "shell/Common.h"

namespace gs {

LogManager::LogManager() {
    mPath = Common::PathCombine(Common::GetAssetsOutterPath(true, false), "game.log");
    Common::CreateDirRecursive(mPath);
    std::error_code ec;
    std::filesystem::remove(mPath, ec);
    // What the engine catches (a step or routine that threw, a scene that
    // does not load) is an error line of the log from now on.
    World::SetFailureSink([](const std::string& text) { GetInstance().LogError(text); });
}

std::string LogManager::FormatTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

void LogManager::LogDebug(std::optional<std::string_view> msg) { Write(0, " [DEBUG]:", msg); }
void LogManager::LogError(std::optional<std::string_view> msg) { Write(1, " [ERROR]:", msg); }

void LogManager::Write(std::int32_t bound, std::string_view tag, std::optional<std::string_view> msg) {
    if (mLevel.load() > bound) return;
    std::string line = FormatTime(static_cast<std::int64_t>(std::time(nullptr)));
    line.append(tag);
    if (msg) line.append(*msg);
    line.push_back('\n');

    Console::Write(bound == 0 ? ConsoleChannel::Info : ConsoleChannel::Error, line);

    // One open-append-close per line, under a lock so that lines written from
    // the socket threads and the main thread never interleave. A failed append
    // loses that line only: the game goes on, and the first failure is said
    // once on the console so that a full disk does not pass unnoticed.
    std::lock_guard lock(mAppendMutex);
    std::FILE* f = std::fopen(mPath.c_str(), "ab");
    bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok && !mAppendFailureReported) {
        mAppendFailureReported = true;
        Console::LogError("log: cannot append to " + mPath + "; lines go to the console only");
    }
}

}  // namespace gs
