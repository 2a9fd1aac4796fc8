#pragma once
// The game's log: every written line goes to the engine console and is
// appended to game.log in the writable resources directory. Each run starts a
// new file. Callable from any thread; lines from several threads never mix.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/Singleton.h"

namespace gs {

enum class LogLevel : std::int32_t { Debug = 0, Error = 1 };

class LogManager : public Singleton<LogManager> {
public:
    // Deletes an existing game.log and makes sure its directory exists. From
    // then on the failures the engine catches (World::ReportFailure) are
    // error lines of the log.
    LogManager();

    // Lowest level written; any integer is accepted (2 and above silence all).
    void SetLogLevel(LogLevel level) { mLevel = static_cast<std::int32_t>(level); }
    void SetLogLevel(std::int32_t level) { mLevel = level; }
    std::int32_t GetLogLevel() const { return mLevel; }

    // "<date time> [DEBUG]:<msg>\n", when the level allows it.
    void LogDebug(std::optional<std::string_view> msg);
    // "<date time> [ERROR]:<msg>\n", when the level allows it.
    void LogError(std::optional<std::string_view> msg);

    const std::string& GetPath() const { return mPath; }

    // The invariant-locale form of a local time: "MM/dd/yyyy HH:mm:ss".
    static std::string FormatTime(std::int64_t unixSeconds);

private:
    void Write(std::int32_t bound, std::string_view tag, std::optional<std::string_view> msg);

    std::atomic<std::int32_t> mLevel{0};
    std::string mPath;
    std::mutex mAppendMutex;
    bool mAppendFailureReported = false;
};

}  // namespace gs
