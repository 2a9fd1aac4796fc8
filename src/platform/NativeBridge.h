#pragma once
// The app's native part as the shell sees it. The shell calls activity
// methods by name, synchronously on the main thread ("androidNativeLogin",
// "androidPurchase", ...); the native part answers SDK outcomes later with
// messages, by method name, to the PlatformBehaviour on a scene object it
// names. Messages may be sent from any thread; they run on the main thread at
// the start of the next frame.
//
// The bridge in use is the desktop stand-in unless a host or a test installs
// another one.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gs {

using NativeArg = std::variant<bool, std::string>;

class NativeBridge {
public:
    // The scene object the native part addresses.
    static constexpr std::string_view kReceiverObject = "GameManager";

    virtual ~NativeBridge() = default;

    // Calls the activity method `method` with `args` and returns its result
    // text; empty for methods that return nothing and for unknown methods.
    virtual std::string CallActivity(std::string_view method, const std::vector<NativeArg>& args) = 0;

    // The bridge in use, made on first use (the desktop stand-in). Main thread.
    static NativeBridge& Current();
    // Replaces the bridge in use; null brings back the desktop stand-in on
    // the next Current(). Main thread.
    static void Install(std::unique_ptr<NativeBridge> bridge);

    // Thread-safe: queues `method(arg)` for the PlatformBehaviour on the
    // object named `object`; it is delivered on the main thread at the start
    // of the next frame.
    static void SendMessage(std::string object, std::string method, std::optional<std::string> arg);
    // Main thread: delivers now. False, with one error line, when no active
    // object of that name carries a PlatformBehaviour or the method is not
    // one of its callbacks.
    static bool DeliverMessage(std::string_view object, std::string_view method,
                               const std::optional<std::string>& arg);
};

// The desktop stand-in: a simulated SDK answering from the build settings
// sdk.uid, sdk.token, sdk.account.type, sdk.account.nickname,
// sdk.client.version and sdk.system.version.
std::unique_ptr<NativeBridge> MakeDesktopNativeBridge();

}  // namespace gs
