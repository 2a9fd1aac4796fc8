#pragma once
// Everything the publisher's platform knows about the player and the build.
// This part answers the device and build questions for the platform profile
// the build is made for, and the build's ids.
#include <string>

#include "platform/PlatformType.h"
#include "shell/Singleton.h"

namespace gs {

class PlatformManager : public Singleton<PlatformManager> {
public:
    PlatformManager();

    PlatformType GetPlatformType() const;
    bool IsAndroid() const;
    bool IsIos() const;
    bool IsWindows() const;
    bool IsEditor() const;
    bool IsLowDevice() const;
    std::string GetSystemName() const;

    const std::string& GetAppId() const { return _appId; }
    const std::string& GetCrashReporterId() const { return _crashReporterId; }

private:
    std::string _appId;
    std::string _crashReporterId;
};

}  // namespace gs
