#include "platform/PlatformManager.h"

#include "shell/BuildSettings.h"
#include "shell/PlatformProfile.h"

namespace gs {

PlatformManager::PlatformManager() {
    // iOS builds take the IOS_ entries; every other profile the android ones.
    bool ios = Profile::IsIos();
    _appId = BuildSettings::Get(ios ? "platform.appid.IOS_BRANCH" : "platform.appid.ANDROID_BRANCH");
    _crashReporterId = BuildSettings::Get(ios ? "crash.id.IOS_TRUNK" : "crash.id.ANDROID_TRUNK");
}

PlatformType PlatformManager::GetPlatformType() const {
    switch (Profile::Current()) {
        case PlatformProfile::Android: return PlatformType::Android;
        case PlatformProfile::Ios: return PlatformType::Ios;
        case PlatformProfile::Windows: return PlatformType::Windows;
        case PlatformProfile::Editor: break;
    }
    return PlatformType::Editor;
}

bool PlatformManager::IsAndroid() const { return Profile::IsAndroid(); }
bool PlatformManager::IsIos() const { return Profile::IsIos(); }
bool PlatformManager::IsWindows() const { return Profile::IsWindows(); }
bool PlatformManager::IsEditor() const { return Profile::IsEditor(); }
// Only an iOS build asks whether the device is low-end; elsewhere the answer
// is fixed.
bool PlatformManager::IsLowDevice() const { return Profile::IsIos() && Profile::IsLowDevice(); }

std::string PlatformManager::GetSystemName() const {
    switch (Profile::Current()) {
        case PlatformProfile::Android: return "Android";
        case PlatformProfile::Ios: return "iOS";
        case PlatformProfile::Windows: return "Windows";
        case PlatformProfile::Editor: break;
    }
    return "Editor";
}

}  // namespace gs
