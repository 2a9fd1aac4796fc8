#pragma once
// The crash reporter the shell starts first thing. On a device it is the
// vendor's library; the desktop stand-in (CrashReporter_desktop.cpp) writes a
// crash report file into the writable data directory on a fatal signal.
#include <string>

namespace gs {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void SetDebugMode(bool on) = 0;
    virtual void Init(const std::string& appId) = 0;
    // Installs the handler for uncaught errors (fatal signals here).
    virtual void EnableExceptionHandler() = 0;

    // The process-wide reporter (the desktop stand-in unless replaced).
    static CrashReporter& Get();
    // Replaces it (tests); the previous one is kept alive until replaced again.
    static void Set(CrashReporter* reporter);
};

}  // namespace gs
