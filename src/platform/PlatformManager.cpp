/*
 * Carries the player from an SDK account to a game-server address through two chained HTTP
 * requests, and sends the shop, feedback and native calls that lean on what those replies leave
 * behind. LoginPlatform asks the init address; OnInitReply stores the game, channel, hosts and
 * login path, then either reports a needed download or calls DoLoginPlatform, whose reply yields
 * the sub-game id and the values for the scripts. Price and feedback addresses are composed on
 * each call from the stored hosts, so before an init reply they point at the hosts from the build
 * settings. Outcomes leave through one process-wide script port, looked up when a reply arrives.
 */
#include "platform/PlatformManager.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <memory>
#include <string_view>

#include "platform/NativeBridge.h"
#include "platform/NetworkInterfaces.h"
#include "platform/PlatformText.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"
#include "shell/PlatformProfile.h"

namespace gs {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

LogManager& Log() { return LogManager::GetInstance(); }

// The text is put directly in front of a host with nothing added between, so the setting has to
// include its own "://".
std::string Scheme() { return BuildSettings::Get("platform.scheme"); }

// A member that is read as text must be there and be a plain value; a
// missing, null, list or map member makes the reply unusable.
bool ReadText(const json& obj, const char* name, std::string& out) {
    if (!obj.is_object()) return false;
    auto it = obj.find(name);
    // In this JSON library is_primitive is also true for null, hence the separate null test.
    // Numbers and booleans pass and are turned into text. On false, out keeps what it held, which
    // is how OptionalText comes to return empty text.
    if (it == obj.end() || !it->is_primitive() || it->is_null()) return false;
    out = PlatformText::TextForm(*it);
    return true;
}

// The text form of an optional member; empty when it is absent or no plain value.
std::string OptionalText(const json& obj, const char* name) {
    std::string out;
    ReadText(obj, name, out);
    return out;
}

// The first element of obj's list `name`, when it is a map.
const json* FirstOf(const json& obj, const char* name) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_array() || it->empty() || !it->front().is_object()) return nullptr;
    // The pointer aims into obj, so it must not be used after that document is gone.
    return &it->front();
}

// The init reply names the hosts the next requests (the login ticket among
// them) go to: a host must be a bare host[:port], optionally followed by a
// plain path, so that no reply can move the request somewhere its text does
// not say (no scheme, user info, query or fragment).
bool IsPath(const std::string& s) {
    if (s.empty() || s.front() != '/') return false;
    // Spaces, control bytes and everything from 0x7F up are refused, so other characters must
    // arrive percent-encoded: "/a%20b" passes, "/a b" does not.
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7F || c == '?' || c == '#' || c == '\\') return false;
    return true;
}
bool IsHostAndPath(const std::string& s) {
    const std::size_t slash = s.find('/');
    // With no slash, npos as the length takes the whole text. For "a.b:80/x" the slash is at 6,
    // the authority is "a.b:80", the host "a.b", the port "80" and the path "/x".
    const std::string_view authority = std::string_view(s).substr(0, slash);
    std::string_view host = authority, port;
    bool hasPort = false;
    // Colons inside brackets belong to an IPv6 address, so a port can start only after the closing
    // bracket. "[a::b]:80" gives host "a::b" and port "80"; "[a::b]80" is refused because the rest
    // does not begin with a colon.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            hasPort = true;
            port = rest.substr(1);
        }
        for (unsigned char c : host)
            if (!std::isxdigit(c) && c != ':' && c != '.') return false;
    } else {
        // The split is at the first colon, so a further one lands in the port and fails the digit
        // test below: "a:1:2" has port "1:2". User info fails too, because '@' is allowed neither
        // in a host nor in a port.
        if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            hasPort = true;
        }
        for (unsigned char c : host)
            if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    }
    // hasPort tells "a:" from "a": both leave port empty, but only the first is refused. The
    // empty-host test also catches "[]" and a text that starts with a slash.
    if (host.empty() || (hasPort && (port.empty() || port.size() > 5))) return false;
    for (unsigned char c : port)
        if (!std::isdigit(c)) return false;
    return slash == std::string::npos || IsPath(s.substr(slash));
}

// The reply as a JSON object, or nothing: a failed request, a body that is
// not an object, or one over the cap, which is never held.
std::optional<json> ReplyObject(const HttpResponse& r) {
    if (!r.IsSuccess()) return std::nullopt;
    // A dropped body still comes with a success status, because MakeRequest sets dropLongBody, so
    // it has to be caught before the parse.
    if (r.bodyDropped) {
        Log().LogError("platform: a reply larger than " + BuildSettings::Get("platform.reply.max") +
                       " bytes (platform.reply.max) is not read");
        return std::nullopt;
    }
    return PlatformText::ParseObject(r.body);
}

// The local static is created on first use, so a port can be installed before any PlatformManager
// exists. It is returned by reference so that SetScriptPort can replace it.
std::unique_ptr<PlatformScriptPort>& InstalledPort() {
    static std::unique_ptr<PlatformScriptPort> port;
    return port;
}

// Hands an outcome to the scripts' port, when one is installed.
template <class Fn>
void Deliver(Fn&& fn) {
    // The lookup happens at the moment of delivery, so a reply reaches the port installed when it
    // arrives, not the one present when the request was sent.
    if (PlatformScriptPort* port = InstalledPort().get()) fn(*port);
}

}  // namespace

// Takes ownership and destroys the previous port, so a pointer obtained from ScriptPort must not
// be kept across this call. Passing null uninstalls the port.
void PlatformManager::SetScriptPort(std::unique_ptr<PlatformScriptPort> port) { InstalledPort() = std::move(port); }

PlatformScriptPort* PlatformManager::ScriptPort() { return InstalledPort().get(); }

PlatformManager::PlatformManager() {
    // iOS builds take the IOS_ entries; every other profile the android ones.
    bool ios = Profile::IsIos();
    _appId = BuildSettings::Get(ios ? "platform.appid.IOS_BRANCH" : "platform.appid.ANDROID_BRANCH");
    _crashReporterId = BuildSettings::Get(ios ? "crash.id.IOS_TRUNK" : "crash.id.ANDROID_TRUNK");
    _platformPassportUrl = BuildSettings::Get("platform.passport.host");
    // Built once, after the passport host is set. An init reply later replaces that host but not
    // this address, so each new chain starts again at the host from the settings.
    _platformInitUrl = Scheme() + _platformPassportUrl + BuildSettings::Get("platform.init.path");
    // Host and port without a scheme, in the same form as the notifyurl that replaces it;
    // GetPlatformQAUrl adds the scheme.
    _platformNotifyUrl = BuildSettings::Get("cs.host") + ":" + BuildSettings::Get("cs.port");
}

PlatformType PlatformManager::GetPlatformType() const {
    switch (Profile::Current()) {
        case PlatformProfile::Android: return PlatformType::Android;
        case PlatformProfile::Ios: return PlatformType::Ios;
        case PlatformProfile::Windows: return PlatformType::Windows;
        // There is no default label, so a compiler can warn when a new profile has no case. Editor
        // falls through to the return below.
        case PlatformProfile::Editor: break;
    }
    return PlatformType::Editor;
}

bool PlatformManager::IsAndroid() const { return Profile::IsAndroid(); }
bool PlatformManager::IsIos() const { return Profile::IsIos(); }
bool PlatformManager::IsWindows() const { return Profile::IsWindows(); }
bool PlatformManager::IsEditor() const { return Profile::IsEditor(); }
// Only an iOS build asks whether the device is low-end; elsewhere the answer
// is fixed.
bool PlatformManager::IsLowDevice() const { return Profile::IsIos() && Profile::IsLowDevice(); }

std::string PlatformManager::GetSystemName() const {
    switch (Profile::Current()) {
        case PlatformProfile::Android: return "Android";
        case PlatformProfile::Ios: return "iOS";
        case PlatformProfile::Windows: return "Windows";
        case PlatformProfile::Editor: break;
    }
    return "Editor";
}

std::string PlatformManager::GetClientVersion() const {
    return NativeBridge::Current().CallActivity("androidGetClientVersion", {});
}

std::string PlatformManager::GetSystemVersion() const {
    return NativeBridge::Current().CallActivity("androidGetSystemVersion", {});
}

const std::string& PlatformManager::GetMacAddress() {
    // Empty means not looked up yet. The fallback "unknown" is stored too, so a device without an
    // address is not searched again.
    if (!_macAddress.empty()) return _macAddress;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const auto& addr : NetworkInterfaces::HardwareAddresses()) {
        if (addr.empty()) continue;
        for (std::uint8_t b : addr) {
            // High half first, two characters for each byte: 0x0A gives "0A", so leading zeros are
            // kept and the length stays even.
            _macAddress.push_back(kHex[b >> 4]);
            _macAddress.push_back(kHex[b & 0x0F]);
        }
        return _macAddress;
    }
    _macAddress = "unknown";
    return _macAddress;
}

std::string PlatformManager::GetPlatformLoginUrl() const {
    return Scheme() + _platformPassportUrl + _platformLoginUri;
}
std::string PlatformManager::GetPlatformPriceUrl() const {
    return Scheme() + _platformPassportUrl + _platformPriceUri;
}
std::string PlatformManager::GetPlatformQAUrl() const { return Scheme() + _platformNotifyUrl; }

HttpRequest PlatformManager::MakeRequest(std::string url) const {
    HttpRequest rq;
    rq.url = std::move(url);
    // One setting, in milliseconds, limits both the connection and the transfer.
    std::chrono::milliseconds wait{BuildSettings::GetInt("platform.http.timeout")};
    rq.connectTimeout = wait;
    rq.transferTimeout = wait;
    // Whether a request succeeded is its status: a body too large to hold is
    // dropped, not a failure.
    rq.maxBodyBytes = static_cast<std::size_t>(BuildSettings::GetInt("platform.reply.max"));
    rq.dropLongBody = true;
    return rq;
}

void PlatformManager::LoginPlatform() {
    std::string url = PlatformText::WithQuery(_platformInitUrl, {{"appId", _appId},
                                                                 {"clientVersion", GetClientVersion()},
                                                                 {"format", "JSON"},
                                                                 {"mac", GetMacAddress()},
                                                                 {"platform", "Android"},
                                                                 {"platformVersion", GetSystemVersion()}});
    // This has to come before the move below, which gives the text away. The address may be logged
    // because the SDK token is not among its values.
    Log().LogDebug("init platform url: " + url);
    // Init and login share this one handle, so a fresh chain also displaces a login request that
    // is still pending, not just an earlier init.
    mLoginChain = Client.Send(MakeRequest(std::move(url)), [this](const HttpResponse& r) { OnInitReply(r); });
}

void PlatformManager::OnInitReply(const HttpResponse& r) {
    auto reply = ReplyObject(r);
    std::string game, channel, passport, loginUri, notify;
    // Nothing is kept unless the whole reply is usable. Only a download asks
    // for "isNeedDownload"; without it the login goes on.
    if (!reply || !ReadText(*reply, "appGame", game) || !ReadText(*reply, "appChannel", channel) ||
        !ReadText(*reply, "passporturl", passport) || !ReadText(*reply, "loginURI", loginUri) ||
        !ReadText(*reply, "notifyurl", notify) || !IsHostAndPath(passport) || !IsHostAndPath(notify) ||
        !IsPath(loginUri)) {
        Log().LogError("init platform fail");
        return;
    }
    Log().LogDebug("init platform success");
    // Stored before the download branch, so the values hold even when the chain stops there, and
    // before DoLoginPlatform, which builds its address from them.
    _appGame = std::move(game);
    _appChannel = std::move(channel);
    _platformPassportUrl = std::move(passport);
    _platformLoginUri = std::move(loginUri);
    _platformNotifyUrl = std::move(notify);
    if (OptionalText(*reply, "isNeedDownload") == "true") {
        Deliver([](PlatformScriptPort& port) { port.OnNeedDownLoad(); });
        // No login request follows by itself; the chain goes on only when LoginPlatform or
        // DoLoginPlatform is called again.
        return;
    }
    // This overwrites mLoginChain while the init request's callback is still running, so it is the
    // last step and nothing after it reads the reply.
    DoLoginPlatform();
}

// Relies on what OnInitReply stored. Called before any init reply, it would use the settings'
// passport host, the built-in login path and channel, and an empty game.
void PlatformManager::DoLoginPlatform() {
    // The URL carries the SDK token as the ticket: it is never logged.
    std::string url = PlatformText::WithQuery(GetPlatformLoginUrl(), {{"ticket", _sdkToken},
                                                                      {"game", _appGame},
                                                                      {"channel", _appChannel},
                                                                      {"clientVersion", GetClientVersion()},
                                                                      {"format", "JSON"},
                                                                      {"mac", GetMacAddress()},
                                                                      {"platform", "Android"},
                                                                      {"platformVersion", GetSystemVersion()}});
    mLoginChain = Client.Send(MakeRequest(std::move(url)), [this](const HttpResponse& r) { OnLoginReply(r); });
}

void PlatformManager::OnLoginReply(const HttpResponse& r) {
    auto reply = ReplyObject(r);
    // Both pointers aim into reply, which must stay alive and unchanged while they are used.
    const json* data = nullptr;
    const json* subgame = nullptr;
    if (reply) {
        auto it = reply->find("data");
        if (it != reply->end() && it->is_object()) data = &*it;
    }
    // Only the first sub-game of the first region counts. With regions
    // [{"subgames":[{"subgame":"7","ip":"h"}]}] inside data, the id is "7" and the address "h";
    // further entries are not looked at.
    if (data)
        if (const json* region = FirstOf(*data, "regions")) subgame = FirstOf(*region, "subgames");
    std::string subGameId, addr, passport, token;
    // The order of the tests matters: subgame is non-null only when data is, so data is
    // dereferenced only after the first test has passed.
    if (!subgame || !ReadText(*subgame, "subgame", subGameId) || !ReadText(*subgame, "ip", addr) ||
        !ReadText(*data, "passport", passport) || !ReadText(*data, "token", token)) {
        Log().LogError("login platform fail");
        return;
    }
    Log().LogDebug("login platform success");
    // Kept before the scripts are told, so a script that at once asks for products or questions
    // already sends the new id.
    _subGameId = std::move(subGameId);
    // The address, passport and token are handed over but not stored here, which is why later
    // calls take the passport as a parameter. The references are to locals and end with the call.
    Deliver([&](PlatformScriptPort& port) { port.OnLoginResult(addr, passport, token); });
}

void PlatformManager::DoQuestProductListFromPlatform(const std::string& passport, const std::string& roleID,
                                                     const std::string& roleLevel) {
    // The uid comes from the SDK login, the sub-game and game from the login chain. These start
    // out empty, so a call made too early sends them empty.
    std::string url = PlatformText::WithQuery(GetPlatformPriceUrl(), {{"account", passport},
                                                                      {"uid", _sdkUid},
                                                                      {"subgame", _subGameId},
                                                                      {"roleId", roleID},
                                                                      {"level", roleLevel},
                                                                      {"vipLevel", "0"},
                                                                      {"appId", _appId},
                                                                      {"game", _appGame},
                                                                      {"channel", _appChannel},
                                                                      {"locale", "en_US"},
                                                                      {"clientVersion", GetClientVersion()}});
    Log().LogDebug("payment url is :" + url);
    // The handle is detached instead of being stored in mLoginChain, so a product request and the
    // login chain do not replace each other.
    Client.Send(MakeRequest(std::move(url)), [](const HttpResponse& r) {
        if (!r.IsSuccess()) return;
        auto reply = ReplyObject(r);
        // A successful status with an unreadable or dropped body still calls ShopInit, with null,
        // while a failed status ended above without a call. The pointer aims at a local, so the
        // port must not keep it.
        Deliver([&](PlatformScriptPort& port) { port.ShopInit(reply ? &*reply : nullptr); });
    }).Detach();
}

void PlatformManager::Purchase(const std::string& productId, const std::string& productName,
                               const std::string& amount, const std::string& roleId, const std::string& roleLevel) {
    // The sub-game id comes from this manager and not from the caller, so the login chain should
    // have stored it before a purchase starts.
    NativeBridge::Current().CallActivity(
        "androidPurchase", {productId, productName, amount, _subGameId, roleId, roleLevel, std::string("0")});
}

void PlatformManager::PostQuestion(const char* path, std::string body, GmReply deliver, Quietness onFail) {
    // The notify address may itself end in a path, and this one is appended to it: "a.b/x" with
    // "/feedback/post/list" becomes "a.b/x/feedback/post/list" after the scheme.
    HttpRequest rq = MakeRequest(GetPlatformQAUrl() + path);
    rq.method = HttpMethod::Post;
    rq.body = std::move(body);
    rq.contentType = "text/plain";
    // The callback captures the member pointer and the flag by value and not the manager, so it
    // touches none of the manager's fields.
    Client.Send(std::move(rq), [deliver, onFail](const HttpResponse& r) {
        if (!r.IsSuccess()) {
            if (onFail == Quietness::LogFail) Log().LogError("FAIL");
            return;
        }
        auto reply = ReplyObject(r);
        // onFail covers only a failed status. A successful reply that is no JSON object ends here
        // without "FAIL", though ReplyObject logs its own line for an oversized one.
        if (!reply) return;
        // The call goes through a pointer to a virtual method, so the installed port's override
        // runs.
        Deliver([&](PlatformScriptPort& port) { (port.*deliver)(*reply); });
    }).Detach();
}

namespace {
ordered_json Publisher(const std::string& passport, const std::string& game, const std::string& subgame,
                       const std::string& roleId, const std::string& roleName) {
    // A brace list made up of pairs that start with a string becomes a JSON object. ordered_json
    // keeps the members as written, passport first, where plain json would sort them by key and
    // put game first.
    return {{"passport", passport}, {"game", game}, {"subgame", subgame}, {"roleId", roleId}, {"roleName", roleName}};
}
}  // namespace

void PlatformManager::DoSendQuestion(const std::string& passport, const std::string& roleId,
                                     const std::string& roleName, const std::string& roleLevel,
                                     const std::string& subject, const std::string& content) {
    // The values are JSON strings, the level included: level 12 goes out as "12", not 12.
    ordered_json body = {{"publisher", Publisher(passport, _appGame, _subGameId, roleId, roleName)},
                         {"post", {{"subject", subject}, {"type", "1"}}},
                         {"content", content},
                         {"roleLevel", roleLevel},
                         {"roleVIP", "0"},
                         {"locale", "en_US"}};
    PostQuestion("/feedback/post/publish", PlatformText::Serialize(body), &PlatformScriptPort::OnHandlerSendOver, Quietness::LogFail);
}

void PlatformManager::DoGetAllMyQuestions(const std::string& passport, const std::string& roleId,
                                          const std::string& roleName) {
    // The player's fields sit at the top level here, not under "publisher" as in the two
    // publishing calls.
    ordered_json body = {{"passport", passport}, {"game", _appGame},     {"subgame", _subGameId},
                         {"roleId", roleId},     {"roleName", roleName}, {"locale", "en_US"}};
    PostQuestion("/feedback/post/list", PlatformText::Serialize(body), &PlatformScriptPort::OnGetQuestions, Quietness::Silent);
}

void PlatformManager::DoGetQuestionReceive(const std::string& subjectId, const std::string& /*subjectTitle*/) {
    // The question's id alone picks the thread; no passport or role is sent with it.
    ordered_json body = {{"id", subjectId}, {"locale", "en_US"}};
    PostQuestion("/feedback/reply/list", PlatformText::Serialize(body), &PlatformScriptPort::ShowQuestionContent, Quietness::Silent);
}

void PlatformManager::DoSendQustionRespone(const std::string& passport, const std::string& roleId,
                                           const std::string& roleName, const std::string& roleLevel,
                                           const std::string& id, const std::string& content) {
    // The doubled braces around id matter: they make "post" the object {"id":"7"}, while a single
    // pair would become the array ["id","7"].
    ordered_json body = {{"publisher", Publisher(passport, _appGame, _subGameId, roleId, roleName)},
                         {"post", {{"id", id}}},
                         {"content", content},
                         {"roleLevel", roleLevel},
                         {"roleVIP", "0"},
                         {"locale", "en_US"}};
    // Shares OnHandlerSendOver with DoSendQuestion, so only the reply's content can tell the
    // scripts which kind of post was answered.
    PostQuestion("/feedback/reply/publishByUser", PlatformText::Serialize(body), &PlatformScriptPort::OnHandlerSendOver,
                 Quietness::LogFail);
}

void PlatformManager::SdkLogin(bool auto_login) {
    // Cleared before the native call because PlatformBehaviour::OnLoginResult ignores a login
    // message while the flag is set; left set, the account this login brings would be dropped.
    _isSdkLogin = false;
    NativeBridge::Current().CallActivity("androidNativeLogin", {auto_login});
}

// Only starts the binding; the new account type and nickname arrive later through
// PlatformBehaviour::OnBindAccountResult.
void PlatformManager::BindAccount() { NativeBridge::Current().CallActivity("androidNativeBindAccount", {}); }
void PlatformManager::EnterGame() { NativeBridge::Current().CallActivity("androidOnEnterGame", {}); }
void PlatformManager::UpdatePkgFromAppStore() {
    // The result of the call is not looked at, as with BindAccount and EnterGame, so the caller
    // gets no sign of whether the command worked.
    NativeBridge::Current().CallActivity("androidUpdatePkgFromGooglePlay", {});
}

}  // namespace gs
