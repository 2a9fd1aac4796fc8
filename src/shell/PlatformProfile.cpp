/*
 * Turns build settings into the platform profile and two device flags, reading the settings again
 * on each call.
 */
#include "shell/PlatformProfile.h"

#include "shell/BuildSettings.h"

namespace gs {

bool Profile::Parse(const std::string& name, PlatformProfile& out) {
    if (name == "android") out = PlatformProfile::Android;
    else if (name == "ios") out = PlatformProfile::Ios;
    else if (name == "windows") out = PlatformProfile::Windows;
    else if (name == "editor") out = PlatformProfile::Editor;
    else return false;
    return true;
}

PlatformProfile Profile::Current() {
    PlatformProfile p = PlatformProfile::Editor;
    // Parse leaves p untouched when it returns false, so the Editor set above survives an unknown
    // name; matching is case-sensitive.
    Parse(BuildSettings::Get("target.profile"), p);
    return p;
}

bool Profile::IsDevelopmentBuild() { return BuildSettings::GetBool("build.development"); }
bool Profile::IsLowDevice() { return BuildSettings::GetBool("device.low"); }

}  // namespace gs
