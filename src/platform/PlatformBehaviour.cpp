#include "platform/PlatformBehaviour.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "platform/PlatformManager.h"
#include "platform/PlatformText.h"
#include "platform/ScriptTable.h"
#include "scripting/lua/LuaCall.h"
#include "shell/LogManager.h"

namespace gs {

namespace {

std::optional<nlohmann::json> ObjectOf(const std::optional<std::string>& msg) {
    if (!msg || msg->empty()) return std::nullopt;
    nlohmann::json v = nlohmann::json::parse(*msg, nullptr, false);
    if (v.is_discarded() || !v.is_object()) return std::nullopt;
    return v;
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
    if (pm.IsSdkLogin()) return;
    auto obj = ObjectOf(msg);
    if (!obj) {
        Log().LogError("login sdk result data null");
        return;
    }
    ScriptTable::Global("LoginManager").Call("UpdateLoadingDlg", std::string("reqServerInfo"));
    Log().LogDebug("login sdk success");
    pm.SetSdkLogin(true);
    pm.SetSdkUid(Member(*obj, "uid"));
    pm.SetSdkToken(Member(*obj, "token"));
    pm.SetAccountType(Member(*obj, "accountType"));
    pm.SetAccountNickName(Member(*obj, "accountNickName"));
    pm.LoginPlatform();
}

void PlatformBehaviour::OnLogoutResult(const std::optional<std::string>&) {
    Log().LogDebug("logout sdk success");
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
    pm.SetAccountType(Member(*obj, "accountType"));
    pm.SetAccountNickName(Member(*obj, "accountNickName"));
    ScriptTable::Global("LoginManager").CallOrReport("OnAccountBindSuccess");
}

void PlatformBehaviour::OnPurchaseResult(const std::optional<std::string>& msg) {
    if (ObjectOf(msg))
        Log().LogDebug("purchase success");
    else
        Log().LogError("purchase result data null");
}

void PlatformBehaviour::OnDisconnectResult(const std::optional<std::string>&) {
    Log().LogDebug("login failed, retry");
    ScriptTable manager = ScriptTable::Global("LuaProtocolManager");
    if (!manager.Has("OnDisconnet")) {
        manager.CallOrReport("OnDisconnet");
        return;
    }
    // The same notice a dropped game-server connection gives, but now, not
    // behind the network manager's queues.
    lua_State* L = manager.State();
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "Str_player_offline_error");
    lua_setfield(L, -2, "failType");
    lua::LuaRef notice = lua::LuaRef::FromStack(L, -1);
    lua_pop(L, 1);
    manager.Call("OnDisconnet", notice);
}

void PlatformBehaviour::OnClickAgreementRefuse(const std::optional<std::string>&) {
    Log().LogDebug("agreement refuse");
    Application::Quit();
}

void PlatformBehaviour::OnRetrieveToken(const std::optional<std::string>& token) {
    // The push token is a device secret: it is kept, never written out.
    Log().LogDebug("retrieve token");
    PlatformManager::GetInstance().SetDeviceToken(token);
}

void PlatformBehaviour::OnExitGame() { Application::Quit(); }

bool PlatformBehaviour::ReceiveMessage(std::string_view method, const std::optional<std::string>& arg) {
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
