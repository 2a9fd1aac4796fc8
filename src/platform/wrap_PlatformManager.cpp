/*
 * Publishes the platform services to a Lua state under the names scripts use. One call registers
 * the enum, then the manager as a singleton, then the component with its callbacks, and last
 * installs the port through which outcomes travel back to the scripts. Calls from scripts thus
 * enter through the builders' method tables, and results return through the port.
 */
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "platform/LuaPlatformPort.h"
#include "platform/PlatformBehaviour.h"
#include "platform/PlatformManager.h"
#include "platform/Wraps.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"

namespace gs {

// Each run hands PlatformManager a newly made LuaPlatformPort, besides registering the types in L.
// The port is set on the class and not on L, so it is not tied to the state passed here.
void RegisterPlatform(lua_State* L) {
    using PM = PlatformManager;
    // The strings are what scripts see, while the values come from the enumerators, so renumbering
    // PlatformType needs no change here.
    lua::EnumBuilder<PlatformType>(L, "PlatformType")
        .Value("Editor", PlatformType::Editor)
        .Value("Windows", PlatformType::Windows)
        .Value("Ios", PlatformType::Ios)
        .Value("Android", PlatformType::Android);

    // The quoted names are the script interface, unusual spellings included; changing one breaks
    // the scripts that call it, even if the member keeps its name. Setter lambdas take their
    // string by value and move it on. Getter lambdas have a deduced return type, which drops
    // references, so they return a value of their own even where the member returns a reference.
    // The application ids, game, channel and init address are registered with getters only, so
    // scripts cannot set them through this table.
    lua::ClassBuilder<PM>(L, "PlatformManager")
        .Singleton()
        .Method("GetPlatformType", &PM::GetPlatformType)
        .Method("IsAndroid", &PM::IsAndroid)
        .Method("IsIos", &PM::IsIos)
        .Method("IsWindows", &PM::IsWindows)
        .Method("IsEditor", &PM::IsEditor)
        .Method("IsLowDevice", &PM::IsLowDevice)
        .Method("GetSystemName", &PM::GetSystemName)
        .Method("GetClientVersion", &PM::GetClientVersion)
        .Method("GetSystemVersion", &PM::GetSystemVersion)
        .Method("GetMacAddress", [](PM& m) { return m.GetMacAddress(); })
        .Method("SetSdkLogin", &PM::SetSdkLogin)
        .Method("IsSdkLogin", &PM::IsSdkLogin)
        .Method("SetSdkUid", [](PM& m, std::string v) { m.SetSdkUid(std::move(v)); })
        .Method("GetSdkUid", [](const PM& m) { return m.GetSdkUid(); })
        .Method("SetSdkToken", [](PM& m, std::string v) { m.SetSdkToken(std::move(v)); })
        .Method("GetSdkToken", [](const PM& m) { return m.GetSdkToken(); })
        .Method("SetDeviceToken", [](PM& m, std::optional<std::string> v) { m.SetDeviceToken(std::move(v)); })
        .Method("GetDeviceToken", [](const PM& m) { return m.GetDeviceToken(); })
        .Method("SetAccountType", [](PM& m, std::string v) { m.SetAccountType(std::move(v)); })
        .Method("GetAccountType", [](const PM& m) { return m.GetAccountType(); })
        .Method("SetAccountNickName", [](PM& m, std::string v) { m.SetAccountNickName(std::move(v)); })
        .Method("GetAccountNickName", [](const PM& m) { return m.GetAccountNickName(); })
        .Method("SetSubGameId", [](PM& m, std::string v) { m.SetSubGameId(std::move(v)); })
        .Method("GetSubGameId", [](const PM& m) { return m.GetSubGameId(); })
        .Method("GetAppId", [](const PM& m) { return m.GetAppId(); })
        .Method("GetCrashReporterId", [](const PM& m) { return m.GetCrashReporterId(); })
        .Method("GetAppGame", [](const PM& m) { return m.GetAppGame(); })
        .Method("GetAppChannel", [](const PM& m) { return m.GetAppChannel(); })
        .Method("GetPlatformInitUrl", [](const PM& m) { return m.GetPlatformInitUrl(); })
        .Method("GetPlatformLoginUrl", &PM::GetPlatformLoginUrl)
        .Method("GetPlatformPriceUrl", &PM::GetPlatformPriceUrl)
        .Method("GetPlatformQAUrl", &PM::GetPlatformQAUrl)
        .Method("LoginPlatform", &PM::LoginPlatform)
        .Method("DoLoginPlatform", &PM::DoLoginPlatform)
        .Method("DoQuestProductListFromPlatform", &PM::DoQuestProductListFromPlatform)
        .Method("Purchase", &PM::Purchase)
        .Method("DoSendQuestion", &PM::DoSendQuestion)
        .Method("DoGetAllMyQuestions", &PM::DoGetAllMyQuestions)
        .Method("DoGetQuestionReceive", &PM::DoGetQuestionReceive)
        .Method("DoSendQustionRespone", &PM::DoSendQustionRespone)
        .Method("SdkLogin", &PM::SdkLogin)
        .Method("BindAccount", &PM::BindAccount)
        .Method("EnterGame", &PM::EnterGame)
        .Method("UpdatePkgFromAppStore", &PM::UpdatePkgFromAppStore);

    using PB = PlatformBehaviour;
    // The class name comes from kTypeName, so changing that constant also changes the name scripts
    // use. The result callbacks take an optional message by value; the lambda's copy lives until
    // the member returns, so a member that keeps the text must copy it. OnExitGame has no message
    // and is bound directly.
    lua::ClassBuilder<PB>(L, PB::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("OnLoginResult", [](PB& b, std::optional<std::string> m) { b.OnLoginResult(m); })
        .Method("OnLogoutResult", [](PB& b, std::optional<std::string> m) { b.OnLogoutResult(m); })
        .Method("OnBindAccountResult", [](PB& b, std::optional<std::string> m) { b.OnBindAccountResult(m); })
        .Method("OnPurchaseResult", [](PB& b, std::optional<std::string> m) { b.OnPurchaseResult(m); })
        .Method("OnDisconnectResult", [](PB& b, std::optional<std::string> m) { b.OnDisconnectResult(m); })
        .Method("OnClickAgreementRefuse", [](PB& b, std::optional<std::string> m) { b.OnClickAgreementRefuse(m); })
        .Method("OnRetrieveToken", [](PB& b, std::optional<std::string> m) { b.OnRetrieveToken(m); })
        .Method("OnExitGame", &PB::OnExitGame);

    // The platform's outcomes reach this environment's tables. The port looks
    // them up at each call and holds nothing of the state.
    PM::SetScriptPort(std::make_unique<LuaPlatformPort>());
}

}  // namespace gs
