#pragma once
// The platform the build is made for (the build setting target.profile, which
// the host may override): android, ios, windows or editor.
#include <string>

namespace gs {

enum class PlatformProfile { Android, Ios, Windows, Editor };

class Profile {
public:
    // The current profile; an unknown setting value counts as editor.
    static PlatformProfile Current();
    static bool IsAndroid() { return Current() == PlatformProfile::Android; }
    static bool IsIos() { return Current() == PlatformProfile::Ios; }
    static bool IsWindows() { return Current() == PlatformProfile::Windows; }
    static bool IsEditor() { return Current() == PlatformProfile::Editor; }
    static bool IsDevelopmentBuild();
    static bool IsLowDevice();
    // Parses "android", "ios", "windows", "editor".
    static bool Parse(const std::string& name, PlatformProfile& out);
};

}  // namespace gs
