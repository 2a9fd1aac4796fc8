/*
 * Turns named messages from the native part into changes of PlatformManager's state and calls on
 * the script ports. ReceiveMessage matches the name and hands the argument on; the login, bind and
 * purchase handlers first parse it as a JSON object and stop with an error line when that fails. A
 * login stores the SDK account and then starts the platform's request chain, whose replies arrive
 * later and elsewhere. Nothing is kept here between messages: the flag that makes a repeated login
 * message a no-op lives in PlatformManager.
 */
#include "platform/PlatformBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "net/AuthcManager.h"
#include "platform/PlatformManager.h"
#include "platform/PlatformText.h"
#include "shell/LogManager.h"

namespace gs {

namespace {

// Absent text and text that is no JSON object both come out as nullopt, so callers need a single
// test.
std::optional<nlohmann::json> ObjectOf(const std::optional<std::string>& msg) {
    return msg ? PlatformText::ParseObject(*msg) : std::nullopt;
}

// A member the native part left out reads as empty text.
std::string Member(const nlohmann::json& obj, const char* name) {
    auto it = obj.find(name);
    return it == obj.end() ? std::string() : PlatformText::TextForm(*it);
}

LogManager& Log() { return LogManager::GetInstance(); }

}  // namespace

void PlatformBehaviour::OnLoginResult(const std::optional<std::string>& msg) {
    PlatformManager& pm = PlatformManager::GetInstance();
    // A repeated login message ends here, before the account is touched, so it cannot start a
    // second chain. OnLogoutResult or PlatformManager::SdkLogin clears the flag and lets the next
    // one through.
    if (pm.IsSdkLogin()) return;
    auto obj = ObjectOf(msg);
    if (!obj) {
        Log().LogError("login sdk result data null");
        return;
    }
    if (PlatformScriptPort* port = PlatformManager::ScriptPort()) port->UpdateLoadingDlg("reqServerInfo");
    Log().LogDebug("login sdk success");
    pm.SetSdkLogin(true);
    pm.SetSdkUid(Member(*obj, "uid"));
    pm.SetSdkToken(Member(*obj, "token"));
    pm.SetAccountType(Member(*obj, "accountType"));
    pm.SetAccountNickName(Member(*obj, "accountNickName"));
    // The login request that follows the init reply sends the token stored above as its ticket, so
    // the account has to be in place first.
    pm.LoginPlatform();
}

void PlatformBehaviour::OnLogoutResult(const std::optional<std::string>&) {
    Log().LogDebug("logout sdk success");
    // Only the flag drops; the uid, token and account names stay until a later message overwrites
    // them.
    PlatformManager::GetInstance().SetSdkLogin(false);
}

void PlatformBehaviour::OnBindAccountResult(const std::optional<std::string>& msg) {
    auto obj = ObjectOf(msg);
    if (!obj) {
        Log().LogError("bind account result data null");
        return;
    }
    Log().LogDebug("bind account success");
    PlatformManager& pm = PlatformManager::GetInstance();
    // A member missing from the message clears the value the login stored, since Member then gives
    // empty text.
    pm.SetAccountType(Member(*obj, "accountType"));
    pm.SetAccountNickName(Member(*obj, "accountNickName"));
    if (PlatformScriptPort* port = PlatformManager::ScriptPort()) port->OnAccountBindSuccess();
}

void PlatformBehaviour::OnPurchaseResult(const std::optional<std::string>& msg) {
    if (ObjectOf(msg))
        Log().LogDebug("purchase success");
    else
        Log().LogError("purchase result data null");
}

void PlatformBehaviour::OnDisconnectResult(const std::optional<std::string>&) {
    Log().LogDebug("login failed, retry");
    // The same notice a dropped game-server connection gives, through the
    // same port, but now, not behind the network manager's queues. Before the
    // network manager runs no script can be listening; making it here would
    // bind its port before the scripts have made their table.
    Authc::AuthcManager* net = Authc::AuthcManager::GetInstanceNotCreate();
    if (!net || !net->Port()) {
        Log().LogError("the network manager is not running; the offline notice is skipped");
        return;
    }
    net->Port()->OnDisconnet(std::string(Authc::AuthcManager::OfflineFailType));
}

void PlatformBehaviour::OnClickAgreementRefuse(const std::optional<std::string>&) {
    Log().LogDebug("agreement refuse");
    Application::Quit();
}

void PlatformBehaviour::OnRetrieveToken(const std::optional<std::string>& token) {
    // The push token is a device secret: it is kept, never written out.
    Log().LogDebug("retrieve token");
    // An absent argument is passed on as nullopt, which also clears a token kept earlier.
    PlatformManager::GetInstance().SetDeviceToken(token);
}

void PlatformBehaviour::OnExitGame() { Application::Quit(); }

bool PlatformBehaviour::ReceiveMessage(std::string_view method, const std::optional<std::string>& arg) {
    // Names must match exactly, case included. A known name gives true even when its handler
    // stopped early on a bad argument, so the result tells that the name was found, not that the
    // message took effect.
    if (method == "OnLoginResult") OnLoginResult(arg);
    else if (method == "OnLogoutResult") OnLogoutResult(arg);
    else if (method == "OnBindAccountResult") OnBindAccountResult(arg);
    else if (method == "OnPurchaseResult") OnPurchaseResult(arg);
    else if (method == "OnDisconnectResult") OnDisconnectResult(arg);
    else if (method == "OnClickAgreementRefuse") OnClickAgreementRefuse(arg);
    else if (method == "OnRetrieveToken") OnRetrieveToken(arg);
    else if (method == "OnExitGame") OnExitGame();
    else return false;
    return true;
}

}  // namespace gs
