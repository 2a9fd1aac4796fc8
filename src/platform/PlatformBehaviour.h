#pragma once
// The scene component the native part reports SDK outcomes to, by method
// name: login, logout, account binding, purchase, disconnection, refusal of
// the user agreement, the device push token and a request to quit. Each
// callback runs on the main thread, updates PlatformManager, writes one log
// line and, for some, tells the scripts (through PlatformManager's script
// port, or the network's for a disconnection). It has no fields and no per-frame
// work.
//
// JSON arguments count only when they parse to an object; a member the
// object lacks reads as empty text.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace gs {

class PlatformBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "PlatformBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    // The SDK account ({"uid","token","accountType","accountNickName"}).
    // Ignored while an SDK login is already known; otherwise starts the
    // platform's init request.
    void OnLoginResult(const std::optional<std::string>& msg);
    // Forgets the SDK login.
    void OnLogoutResult(const std::optional<std::string>& msg);
    // The bound account ({"accountType","accountNickName"}); tells
    // "LoginManager"."OnAccountBindSuccess".
    void OnBindAccountResult(const std::optional<std::string>& msg);
    // Logged only: the scripts learn of purchases from their game server.
    void OnPurchaseResult(const std::optional<std::string>& msg);
    // Gives the scripts the network's offline notice at once, through the
    // network manager's script port.
    void OnDisconnectResult(const std::optional<std::string>& msg);
    // Quits the application.
    void OnClickAgreementRefuse(const std::optional<std::string>& msg);
    // Keeps the device push token.
    void OnRetrieveToken(const std::optional<std::string>& token);
    // Quits the application.
    void OnExitGame();

    // Runs the callback named `method` with arg; false when there is none.
    bool ReceiveMessage(std::string_view method, const std::optional<std::string>& arg);
};

}  // namespace gs
