#pragma once
// Everything the publisher's platform knows about the player and the build:
// the build's ids, the platform's web addresses, the native SDK's login and
// the platform's own web login. It drives the login chain (the SDK account,
// then the platform's init request, then its login request, then the
// game-server address, passport and token for the scripts), fetches the
// product list, posts customer-service questions, forwards commands to the
// native part and answers device and build questions. Main thread only:
// script calls, native messages and HTTP replies all arrive there.
//
// It knows nothing of Lua: outcomes for the scripts go through a
// PlatformScriptPort, as the network manager's go through its
// ProtocolScriptPort; the script surface installs the one that calls the
// Lua tables.
//
// Replies are outside input: a reply that fails, is not a JSON object or
// lacks a member that is read ends its step with the step's fail line and
// changes nothing. A request succeeds or fails by its status; a body over
// `platform.reply.max` (16 MiB) is dropped unread, never held. Query values
// are percent-encoded. The SDK token, the login ticket and the platform
// token never reach the log.
#include <memory>
#include <optional>
#include <string>

#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequestHandle.h"
#include "platform/PlatformScriptPort.h"
#include "platform/PlatformType.h"
#include "shell/Singleton.h"

namespace gs {

class PlatformManager : public Singleton<PlatformManager> {
public:
    PlatformManager();

    // Device and build questions for the platform profile of the build.
    PlatformType GetPlatformType() const;
    bool IsAndroid() const;
    bool IsIos() const;
    bool IsWindows() const;
    bool IsEditor() const;
    bool IsLowDevice() const;
    std::string GetSystemName() const;
    // The native part's answers, asked on every call.
    std::string GetClientVersion() const;
    std::string GetSystemVersion() const;
    // The first non-empty hardware address of the device's interfaces (upper-
    // case hex, no separators), or "unknown"; found once, then reused.
    const std::string& GetMacAddress();

    // Accessors of the kept values.
    void SetSdkLogin(bool v) { _isSdkLogin = v; }
    bool IsSdkLogin() const { return _isSdkLogin; }
    void SetSdkUid(std::string v) { _sdkUid = std::move(v); }
    const std::string& GetSdkUid() const { return _sdkUid; }
    void SetSdkToken(std::string v) { _sdkToken = std::move(v); }
    const std::string& GetSdkToken() const { return _sdkToken; }
    // No device token until the native part reports one.
    void SetDeviceToken(std::optional<std::string> v) { _deviceToken = std::move(v); }
    const std::optional<std::string>& GetDeviceToken() const { return _deviceToken; }
    void SetAccountType(std::string v) { _accountType = std::move(v); }
    const std::string& GetAccountType() const { return _accountType; }
    void SetAccountNickName(std::string v) { _accountNickName = std::move(v); }
    const std::string& GetAccountNickName() const { return _accountNickName; }
    void SetSubGameId(std::string v) { _subGameId = std::move(v); }
    const std::string& GetSubGameId() const { return _subGameId; }
    const std::string& GetAppId() const { return _appId; }
    const std::string& GetCrashReporterId() const { return _crashReporterId; }
    const std::string& GetAppGame() const { return _appGame; }
    const std::string& GetAppChannel() const { return _appChannel; }
    const std::string& GetPlatformInitUrl() const { return _platformInitUrl; }

    // Composed addresses: the scheme setting, then passport host + login
    // path, passport host + price path, or the customer-service host.
    std::string GetPlatformLoginUrl() const;
    std::string GetPlatformPriceUrl() const;
    std::string GetPlatformQAUrl() const;

    // The init request. Its reply keeps the game, channel and addresses, then
    // tells the port OnNeedDownLoad when it asks for a new app package, or
    // goes on with DoLoginPlatform. A newer chain replaces one
    // still in flight.
    void LoginPlatform();
    // The web login. Its reply keeps the sub-game id, then gives the port the
    // address, passport and token.
    void DoLoginPlatform();

    // The product list, handed to the port's ShopInit (null unless the reply
    // is a JSON object). A failed request calls nothing.
    void DoQuestProductListFromPlatform(const std::string& passport, const std::string& roleID,
                                        const std::string& roleLevel);
    // Starts a native purchase; its outcome comes back as a native message.
    void Purchase(const std::string& productId, const std::string& productName, const std::string& amount,
                  const std::string& roleId, const std::string& roleLevel);

    // Customer-service questions: JSON posts whose replies (JSON objects only)
    // go to the port. A failed post logs "FAIL"; a failed listing nothing.
    void DoSendQuestion(const std::string& passport, const std::string& roleId, const std::string& roleName,
                        const std::string& roleLevel, const std::string& subject, const std::string& content);
    void DoGetAllMyQuestions(const std::string& passport, const std::string& roleId, const std::string& roleName);
    // subjectTitle is not sent.
    void DoGetQuestionReceive(const std::string& subjectId, const std::string& subjectTitle);
    void DoSendQustionRespone(const std::string& passport, const std::string& roleId, const std::string& roleName,
                              const std::string& roleLevel, const std::string& id, const std::string& content);

    // Where outcomes reach the scripts: the script surface installs the port
    // to the Lua tables; none installed, they reach nobody.
    static void SetScriptPort(std::unique_ptr<PlatformScriptPort> port);
    static PlatformScriptPort* ScriptPort();

    // Native commands. SdkLogin first forgets the SDK login.
    void SdkLogin(bool auto_login);
    void BindAccount();
    void EnterGame();
    void UpdatePkgFromAppStore();

private:
    enum class Quietness { LogFail, Silent };
    using GmReply = void (PlatformScriptPort::*)(const nlohmann::json&);
    // Sends a customer-service post to path; the reply object goes to the
    // port's `deliver`.
    void PostQuestion(const char* path, std::string body, GmReply deliver, Quietness onFail);
    HttpRequest MakeRequest(std::string url) const;
    void OnInitReply(const HttpResponse& r);
    void OnLoginReply(const HttpResponse& r);

    std::string _appId;
    std::string _crashReporterId;
    bool _isSdkLogin = false;
    std::string _sdkUid;
    std::string _sdkToken;
    std::optional<std::string> _deviceToken;
    std::string _accountType;
    std::string _accountNickName;
    std::string _platformInitUrl;
    std::string _platformPassportUrl;
    std::string _platformLoginUri = "/vorn_sdk/login";
    std::string _platformPriceUri = "/paycenter/google/buildPanel";
    std::string _platformNotifyUrl;
    std::string _appGame;
    std::string _appChannel = "windows";
    std::string _subGameId;
    std::string _macAddress;

    // The login chain's request in flight (init, then login).
    HttpRequestHandle mLoginChain;
    // Last, so it goes first: no reply runs into a half-destroyed manager.
    HttpClient Client;
};

}  // namespace gs
