// The engine's services as scripts see them: Time, Screen (with Resolution),
// ScreenCapture, SystemInfo, PlayerPrefs, Debug, ColorUtility and Application. None has
// instances: properties are read and written on the class table itself
// (`Time.deltaTime`, `Application.targetFrameRate = 30`).
#include <optional>
#include <string>
#include <tuple>

#include "engine/capture/ScreenCapture.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Preferences.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "scripting/Color.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "scripting/Rect.h"
#include "scripting/SystemInfo.h"
#include "scripting/Wraps.h"
#include "scripting/WrapSupport.h"
#include "shell/PlatformProfile.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using wrap::StaticProperty;

// Empty types that serve as the C++ type of a ClassBuilder for script classes without instances;
// nothing here constructs one. After that the class is addressed by its name, so the string given
// to StaticProperty must match the one given to ClassBuilder.
struct TimeTag {};
struct ScreenCaptureTag {};
struct ScreenTag {};
struct SystemInfoTag {};
struct PlayerPrefsTag {};
struct DebugTag {};
struct ColorUtilityTag {};
struct ApplicationTag {};

// The values of Screen.sleepTimeout that are not a number of seconds.
enum class SleepTimeout : int { NeverSleep = -1, SystemSetting = -2 };

// The platform numbers scripts compare Application.platform with.
enum class RuntimePlatform : int {
    // The numbers are part of the script interface, gaps included: a script may compare against a
    // plain 11 as well as against RuntimePlatform.Android. Add new platforms with their own value
    // and don't renumber.
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
};

// Maps the build's profile to the number scripts see, so the value follows the profile and is not
// a query of the operating system.
RuntimePlatform CurrentPlatform() {
    switch (Profile::Current()) {
        case PlatformProfile::Android: return RuntimePlatform::Android;
        case PlatformProfile::Ios: return RuntimePlatform::IPhonePlayer;
        case PlatformProfile::Windows: return RuntimePlatform::WindowsPlayer;
        // Editor leaves the switch and takes the return below it, as would a profile without a
        // case, so the function has a result on every path.
        case PlatformProfile::Editor: break;
    }
    // The Editor profile reports WindowsEditor (7) whatever system the editor runs on.
    return RuntimePlatform::WindowsEditor;
}

// Debug.Log(message): any value, shown as tostring shows it.
template <ConsoleChannel Channel>
int DebugWrite(lua_State* L) {
    // Counts arguments rather than testing for nil: Debug.Log(nil) passes and writes "nil", while
    // Debug.Log() raises the error. A second argument is accepted and not used.
    if (lua_gettop(L) < 1) {
        // Upvalue 1 is the full name SetDebugFunction stored with the closure, such as
        // "Debug.LogWarning", so one function body can name whichever entry was called.
        lua_pushvalue(L, lua_upvalueindex(1));
        // luaL_error does not return; the return only tells the compiler that the path ends. No
        // C++ object with a destructor is alive at this point.
        return luaL_error(L, "wrong number of arguments to '%s' (1 or 2 expected, got 0)", lua_tostring(L, -1));
    }
    size_t len = 0;
    // Honours a __tostring metamethod, which may itself raise an error, so it runs before the
    // std::string below exists. The converted text stays on the Lua stack and keeps the pointer
    // valid; the length is taken too, so embedded zero bytes survive.
    const char* text = luaL_tolstring(L, 1, &len);
    std::string line(text, len);
    // The message gets its line end here: Debug.Log("hi") hands Console three characters.
    line.push_back('\n');
    Console::Write(Channel, line);
    return 0;
}

// Adds one function to the Debug table and leaves the stack as it found it: the closure takes the
// name string, lua_setfield takes the closure, and the last pop removes the table.
void SetDebugFunction(lua_State* L, const char* name, lua_CFunction f) {
    lua::detail::PushNamespace(L, "Debug");
    lua_pushfstring(L, "Debug.%s", name);
    // The 1 binds the string just pushed as the closure's upvalue, which DebugWrite reads for its
    // error text. Without it the error could not say which function was called.
    lua_pushcclosure(L, f, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Creates the class first, then adds the properties to it by name. Only getters are passed, so
// scripts have no setter for the clock or the frame count.
void BindTime(lua_State* L) {
    ClassBuilder<TimeTag>(L, "Time");
    StaticProperty(L, "Time", "deltaTime", &Time::deltaTime);
    StaticProperty(L, "Time", "time", &Time::time);
    StaticProperty(L, "Time", "realtimeSinceStartup", &Time::realtimeSinceStartup);
    StaticProperty(L, "Time", "frameCount", &Time::frameCount);
}

void BindScreen(lua_State* L) {
    // Unlike the other classes of this function, Resolution describes a real value with fields, so
    // it needs no tag type.
    ClassBuilder<Resolution>(L, "Resolution")
        .Field("width", &Resolution::width)
        .Field("height", &Resolution::height)
        .Field("refreshRate", &Resolution::refreshRate)
        .ToString([](const Resolution& r) {
            // A width of 1920, a height of 1080 and an integer rate of 60 read "1920 x 1080 @
            // 60Hz".
            return std::to_string(r.width) + " x " + std::to_string(r.height) + " @ " + std::to_string(r.refreshRate) +
                   "Hz";
        });
    lua::EnumBuilder<SleepTimeout>(L, "SleepTimeout")
        .Value("NeverSleep", SleepTimeout::NeverSleep)
        .Value("SystemSetting", SleepTimeout::SystemSetting);

    // Both overloads do the same: the refresh rate is accepted so that calls with four arguments
    // work, and is then dropped.
    ClassBuilder<ScreenTag>(L, "Screen")
        .Static("SetResolution", [](int w, int h, bool full) { Screen::SetResolution(w, h, full); },
                [](int w, int h, bool full, int /*refreshRate*/) { Screen::SetResolution(w, h, full); });
    StaticProperty(L, "Screen", "width", &Screen::width);
    StaticProperty(L, "Screen", "height", &Screen::height);
    StaticProperty(L, "Screen", "dpi", &Screen::dpi);
    // The engine's rectangle is converted to the script-side Rect, the type scripts know, so a
    // read gives a new value and changing it does not alter the screen.
    StaticProperty(L, "Screen", "safeArea", [] { return Rect(Screen::safeArea()); });
    StaticProperty(L, "Screen", "currentResolution", &Screen::currentResolution);
    // Assigning fullScreen goes through SetResolution with the current width and height, so only
    // the mode is asked to change. Setting true at 1280 by 720 calls SetResolution(1280, 720,
    // true).
    StaticProperty(L, "Screen", "fullScreen", &Screen::fullScreen,
                   [](bool full) { Screen::SetResolution(Screen::width(), Screen::height(), full); });
    // Shown under Screen but kept by Application. Besides seconds it takes the two negative
    // SleepTimeout values registered above.
    StaticProperty(L, "Screen", "sleepTimeout", &Application::SleepTimeout, &Application::SetSleepTimeout);

    // The picture is drawn and written at the end of the frame.
    ClassBuilder<ScreenCaptureTag>(L, "ScreenCapture")
        .Static("CaptureScreenshot", [](const std::string& path) { ScreenCapture::CaptureScreenshot(path); });
}

// Only getters are passed, so none of these has a setter. They are handed over as function
// addresses, and no device value is read while binding.
void BindSystemInfo(lua_State* L) {
    ClassBuilder<SystemInfoTag>(L, "SystemInfo");
    StaticProperty(L, "SystemInfo", "deviceModel", &SystemInfo::deviceModel);
    StaticProperty(L, "SystemInfo", "deviceUniqueIdentifier", &SystemInfo::deviceUniqueIdentifier);
    StaticProperty(L, "SystemInfo", "operatingSystem", &SystemInfo::operatingSystem);
    StaticProperty(L, "SystemInfo", "processorCount", &SystemInfo::processorCount);
    StaticProperty(L, "SystemInfo", "systemMemorySize", &SystemInfo::systemMemorySize);
}

void BindPlayerPrefs(lua_State* L) {
    using Key = const std::string&;
    // The getters take an optional default, replaced by 0.0f, 0 or an empty string when the script
    // leaves it out: GetInt("level") asks for the key with fallback 0, GetInt("level", 3) with
    // fallback 3. Use HasKey to tell a stored 0 from a missing key. No setter here calls Save;
    // that is left to the script.
    ClassBuilder<PlayerPrefsTag>(L, "PlayerPrefs")
        .Static("GetFloat", [](Key k, std::optional<float> d) { return Preferences::GetFloat(k, d.value_or(0.0f)); })
        .Static("SetFloat", [](Key k, float v) { Preferences::SetFloat(k, v); })
        .Static("GetInt", [](Key k, std::optional<int> d) { return Preferences::GetInt(k, d.value_or(0)); })
        .Static("SetInt", [](Key k, int v) { Preferences::SetInt(k, v); })
        .Static("GetString",
                [](Key k, std::optional<std::string> d) { return Preferences::GetString(k, d.value_or("")); })
        .Static("SetString", [](Key k, Key v) { Preferences::SetString(k, v); })
        .Static("HasKey", [](Key k) { return Preferences::HasKey(k); })
        .Static("DeleteKey", [](Key k) { Preferences::DeleteKey(k); })
        .Static("DeleteAll", [] { Preferences::DeleteAll(); })
        .Static("Save", [] { Preferences::Save(); });
}

// A lua_CFunction is a plain function pointer and can't capture a channel, so the channel is a
// template argument and each entry gets its own instance of DebugWrite.
void BindDebug(lua_State* L) {
    ClassBuilder<DebugTag>(L, "Debug");
    SetDebugFunction(L, "Log", &DebugWrite<ConsoleChannel::Info>);
    SetDebugFunction(L, "LogWarning", &DebugWrite<ConsoleChannel::Warning>);
    SetDebugFunction(L, "LogError", &DebugWrite<ConsoleChannel::Error>);
}

void BindColorUtility(lua_State* L) {
    ClassBuilder<ColorUtilityTag>(L, "ColorUtility")
        .Static("TryParseHtmlString",
                [](std::string_view text) {
                    // Gives back a success flag together with the colour, in place of an output
                    // parameter. When the text does not parse, the flag is false and the optional
                    // holds no colour, so scripts must look at the flag first.
                    std::optional<Color> c = Color::ParseHtml(text);
                    return std::make_tuple(c.has_value(), c);
                })
        .Static("ToHtmlStringRGB", [](const Color& c) { return c.ToHtmlRGB(); })
        .Static("ToHtmlStringRGBA", [](const Color& c) { return c.ToHtmlRGBA(); });
}

void BindApplication(lua_State* L) {
    // Registers the same enumerators CurrentPlatform returns, so scripts can compare
    // Application.platform by name.
    lua::EnumBuilder<RuntimePlatform>(L, "RuntimePlatform")
        .Value("WindowsPlayer", RuntimePlatform::WindowsPlayer)
        .Value("WindowsEditor", RuntimePlatform::WindowsEditor)
        .Value("IPhonePlayer", RuntimePlatform::IPhonePlayer)
        .Value("Android", RuntimePlatform::Android)
        .Value("LinuxPlayer", RuntimePlatform::LinuxPlayer)
        .Value("LinuxEditor", RuntimePlatform::LinuxEditor);
    // Quit without an argument ends with exit code 0; the second overload passes on the script's
    // own code.
    ClassBuilder<ApplicationTag>(L, "Application")
        .Static("Quit", [] { Application::Quit(0); }, [](int code) { Application::Quit(code); });
    StaticProperty(L, "Application", "targetFrameRate", &Application::TargetFrameRate,
                   &Application::SetTargetFrameRate);
    StaticProperty(L, "Application", "runInBackground", &Application::RunInBackground,
                   &Application::SetRunInBackground);
    StaticProperty(L, "Application", "persistentDataPath", [] { return Application::PersistentDataDir(); });
    StaticProperty(L, "Application", "streamingAssetsPath", [] { return Application::AssetsDir(); });
    // Goes through CurrentPlatform, whereas isEditor and isMobilePlatform below ask the profile
    // directly. A new profile therefore needs a look at both places.
    StaticProperty(L, "Application", "platform", &CurrentPlatform);
    StaticProperty(L, "Application", "isEditor", [] { return Profile::IsEditor(); });
    StaticProperty(L, "Application", "isMobilePlatform", [] { return Profile::IsAndroid() || Profile::IsIos(); });
}

}  // namespace

// Each binder creates the class tables it adds to, so none of these calls relies on an earlier one
// in the list.
void RegisterEngineServices(lua_State* L) {
    BindTime(L);
    BindScreen(L);
    BindSystemInfo(L);
    BindPlayerPrefs(L);
    BindDebug(L);
    BindColorUtility(L);
    BindApplication(L);
}

}  // namespace gs
