#pragma once
// PlatformScriptPort: where the platform services hand their outcomes to the
// scripts, on the main thread; the platform's counterpart of the network's
// ProtocolScriptPort. The shell fulfils it with the script tables
// "LoginManager", "ShopManager" and "GmManager" (LuaPlatformPort, in the
// platform's Lua library); without one installed the outcomes reach no
// script. Replies come as parsed JSON: how a script sees them is the port's
// business.
#include <nlohmann/json.hpp>

#include <string>

namespace gs {

class PlatformScriptPort {
public:
    PlatformScriptPort() = default;
    PlatformScriptPort(const PlatformScriptPort&) = delete;
    PlatformScriptPort& operator=(const PlatformScriptPort&) = delete;
    virtual ~PlatformScriptPort() = default;

    // The SDK account arrived; the platform's requests follow.
    virtual void UpdateLoadingDlg(const std::string& step) = 0;
    // The init reply asks for a new app package.
    virtual void OnNeedDownLoad() = 0;
    // The web login's outcome: the game-server address, then the passport
    // and token; both or neither reach the scripts.
    virtual void OnLoginResult(const std::string& address, const std::string& passport,
                               const std::string& token) = 0;
    // The account was bound; a script that is not there to hear it is reported.
    virtual void OnAccountBindSuccess() = 0;
    // The product list: the reply object, or null when the reply is not one.
    virtual void ShopInit(const nlohmann::json* reply) = 0;
    // Customer-service replies, each a JSON object: to a post, to the list of
    // the player's questions, to the replies of one question.
    virtual void OnHandlerSendOver(const nlohmann::json& reply) = 0;
    virtual void OnGetQuestions(const nlohmann::json& reply) = 0;
    virtual void ShowQuestionContent(const nlohmann::json& reply) = 0;
};

}  // namespace gs
