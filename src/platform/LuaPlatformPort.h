#pragma once
// LuaPlatformPort: delivers the platform services' outcomes to the script
// tables "LoginManager", "ShopManager" and "GmManager" of the game's Lua
// environment, calling each function with its table first.
//
// Unlike the network's port, tables and functions are looked up at every
// call: the scripts make and replace these tables while the platform is
// already running (the login screen defines "LoginManager" long after the
// update asked the platform for the client version). A missing table or
// function makes its call be skipped; only OnAccountBindSuccess names it in
// an error line. Main thread only; script errors go to the environment's
// error sink. The port holds no Lua state of its own, so it outlives any
// environment safely.
#include "platform/PlatformScriptPort.h"

namespace gs {

class LuaPlatformPort : public PlatformScriptPort {
public:
    // LoginManager:UpdateLoadingDlg(step)
    void UpdateLoadingDlg(const std::string& step) override;
    // LoginManager:OnNeedDownLoad()
    void OnNeedDownLoad() override;
    // LoginManager:SetServerAddress(address), then
    // LoginManager:OnLoginResult(passport, token), when it has both.
    void OnLoginResult(const std::string& address, const std::string& passport, const std::string& token) override;
    // LoginManager:OnAccountBindSuccess()
    void OnAccountBindSuccess() override;
    // ShopManager:Init(reply table or nil)
    void ShopInit(const nlohmann::json* reply) override;
    // GmManager:OnHandlerSendOver / OnGetQuestions / ShowQuestionContent(reply table)
    void OnHandlerSendOver(const nlohmann::json& reply) override;
    void OnGetQuestions(const nlohmann::json& reply) override;
    void ShowQuestionContent(const nlohmann::json& reply) override;
};

}  // namespace gs
