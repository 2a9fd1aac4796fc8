// The native part's desktop stand-in: a simulated SDK that logs in, binds
// and pays at once and reports back the way the phone's SDK does, as a
// message in a later frame. Its account and versions are build settings, so
// `gameshell run --set sdk.uid=...` can play several players.
#include <nlohmann/json.hpp>

#include "platform/NativeBridge.h"
#include "platform/PlatformText.h"
#include "shell/BuildSettings.h"

namespace gs {

namespace {

std::string Text(const std::vector<NativeArg>& args, std::size_t i) {
    if (i >= args.size()) return {};
    if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return std::get<bool>(args[i]) ? "true" : "false";
}

class DesktopNativeBridge : public NativeBridge {
public:
    std::string CallActivity(std::string_view method, const std::vector<NativeArg>& args) override {
        if (method == "androidGetClientVersion") return BuildSettings::Get("sdk.client.version");
        if (method == "androidGetSystemVersion") return BuildSettings::Get("sdk.system.version");
        if (method == "androidNativeLogin") {
            nlohmann::ordered_json account = {{"uid", BuildSettings::Get("sdk.uid")},
                                              {"token", BuildSettings::Get("sdk.token")},
                                              {"accountType", BuildSettings::Get("sdk.account.type")},
                                              {"accountNickName", BuildSettings::Get("sdk.account.nickname")}};
            Reply("OnLoginResult", account);
        } else if (method == "androidNativeBindAccount") {
            nlohmann::ordered_json account = {{"accountType", BuildSettings::Get("sdk.account.type")},
                                              {"accountNickName", BuildSettings::Get("sdk.account.nickname")}};
            Reply("OnBindAccountResult", account);
        } else if (method == "androidPurchase") {
            nlohmann::ordered_json receipt = {{"productId", Text(args, 0)},
                                              {"amount", Text(args, 2)},
                                              {"orderId", "desktop-" + std::to_string(++mOrders)}};
            Reply("OnPurchaseResult", receipt);
        }
        // androidOnEnterGame and androidUpdatePkgFromGooglePlay have nothing
        // to simulate on a desktop.
        return {};
    }

private:
    static void Reply(const char* method, const nlohmann::ordered_json& body) {
        SendMessage(std::string(kReceiverObject), method, PlatformText::Serialize(body));
    }

    long long mOrders = 0;
};

}  // namespace

std::unique_ptr<NativeBridge> MakeDesktopNativeBridge() { return std::make_unique<DesktopNativeBridge>(); }

}  // namespace gs
