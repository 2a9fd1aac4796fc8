#include "net/AuthcManager.h"

#include <exception>
#include <utility>

#include "net/OctetsStream.h"
#include "shell/BuildSettings.h"
#include "shell/LogManager.h"

namespace Authc {

namespace {

AuthcManager::PortFactory& Factory() {
    static AuthcManager::PortFactory factory;
    return factory;
}

// A positive setting, or fallback for a missing or unusable one.
int32_t SettingOr(std::string_view name, int32_t fallback) {
    try {
        const long long v = gs::BuildSettings::GetInt(name);
        if (v > 0 && v <= INT32_MAX) return static_cast<int32_t>(v);
    } catch (const std::exception&) {
    }
    return fallback;
}

std::unique_ptr<ProtocolScriptPort> MakeDefaultPort() {
    if (Factory()) return Factory()();
    gs::LogManager::GetInstance().LogError(
        "AuthcManager: no script port installed; network events are not delivered to scripts");
    return nullptr;
}

}  // namespace

AuthcManager::Options AuthcManager::Options::FromBuildSettings() {
    Options o;
    o.threads = SettingOr("net.threads", o.threads);
    o.maxFrame = SettingOr("net.max.frame", o.maxFrame);
    return o;
}

void AuthcManager::SetScriptPortFactory(PortFactory factory) { Factory() = std::move(factory); }

AuthcManager::AuthcManager() : AuthcManager(MakeDefaultPort(), Options::FromBuildSettings()) {}

AuthcManager::AuthcManager(std::unique_ptr<ProtocolScriptPort> port, Options options)
    : mThreads(std::make_unique<SocketThreads>(options.threads)),
      mOptions(options),
      mPort(std::move(port)),
      mAuthcClient(std::make_unique<AuthcClient>(mThreads->Context(), options.maxFrame)) {
    mAuthcClient->OnConnectedDelegate([this](const Session::Ptr& s) { mConnectedNotifyQueue.Push(s); });
    mAuthcClient->ReceiveBatchDelegate(
        [this](const Session::Ptr&, std::vector<Protocol>& batch) { mReceiveQueue.PushAll(batch); });
    mAuthcClient->ExceptionDelegate([this](const Session::Ptr& s, EErrors kind, int32_t code,
                                           const std::string& message) {
        // A session whose name did not resolve never connected and reports no
        // close: its kind is free again before a script hears of the error.
        if (kind == EErrors::DNS && s) Unregister(s);
        mExceptionQueue.Push(AuthcException{code, message});
    });
    mAuthcClient->OnCloseDelegate([this](const Session::Ptr& s) { OnSessionClosed(s); });
}

AuthcManager::~AuthcManager() {
    mThreads->Stop();
    mAuthcClient->CloseAll();
}

void AuthcManager::OnSessionClosed(const Session::Ptr& session) {
    gs::LogManager::GetInstance().LogDebug(InterruptMessage);
    mDisconnectNotifyQueue.Push(DisconnectNotice{0, std::string(OfflineFailType)});
    Unregister(session);
}

void AuthcManager::Unregister(const Session::Ptr& session) {
    std::lock_guard lock(mRegistryLock);
    for (auto it = mSessions.begin(); it != mSessions.end(); ++it) {
        if (it->second == session) {
            mSessions.erase(it);
            break;
        }
    }
}

void AuthcManager::Connect(AuthcSessionType ast, const std::string& addr, int32_t port, bool /*keepAlive*/) {
    {
        std::lock_guard lock(mRegistryLock);
        if (mSessions.count(ast)) return;
    }
    ClearMessageQueue();
    auto session = mAuthcClient->CreateSession(addr, port);
    if (!session) return;
    session->SetupKeepAlive(Protocol::KeepAlive(), mOptions.keepAliveTime);
    {
        std::lock_guard lock(mRegistryLock);
        mSessions[ast] = session;
    }
    session->Connect();
}

void AuthcManager::Send(AuthcSessionType ast, Protocol protocol) {
    {
        std::lock_guard lock(mRegistryLock);
        if (!mSessions.count(ast)) return;
    }
    mSendQueue.Push(ProtocolPackage{ast, std::move(protocol)});
}

void AuthcManager::Close() {
    mAuthcClient->CloseAll();
    {
        std::lock_guard lock(mRegistryLock);
        mSessions.clear();
    }
    ClearMessageQueue();
}

void AuthcManager::ClearMessageQueue() {
    mClears.fetch_add(1);
    mConnectedNotifyQueue.Clear();
    mDisconnectNotifyQueue.Clear();
    mSendQueue.Clear();
    mReceiveQueue.Clear();
    mExceptionQueue.Clear();
}

void AuthcManager::Run() {
    // Each step delivers what its queue held when the step began; a clear
    // made by a delivery drops the rest of that batch.
    auto deliver = [this](auto batch, auto&& each) {
        const uint64_t clears = mClears.load();
        for (auto& item : batch) {
            if (mClears.load() != clears) return;
            each(item);
        }
    };

    deliver(mDisconnectNotifyQueue.TakeAll(), [this](const DisconnectNotice& n) {
        if (mPort) mPort->OnDisconnet(n.failType);
    });
    deliver(mExceptionQueue.TakeAll(), [this](const AuthcException& e) { ExceptionProcess(e); });

    if (RegistryEmpty()) return;
    deliver(mConnectedNotifyQueue.TakeAll(), [this](const Session::Ptr& s) {
        const uint64_t clears = mClears.load();
        for (AuthcSessionType ast : KindsOf(s)) {
            if (mClears.load() != clears) return;
            if (mPort) mPort->OnConnected(ast);
        }
    });
    // The batch is this step's own: each record moves on to the port.
    deliver(mReceiveQueue.TakeAll(), [this](Protocol& p) {
        if (mPort) mPort->DispatchProtocol(std::move(p));
    });
    deliver(mSendQueue.TakeAll(), [this](const ProtocolPackage& pkg) {
        if (auto s = GetSession(pkg.ast)) mAuthcClient->Send(s, pkg.protocol);
    });
}

void AuthcManager::DispatchProtocol(const Protocol& pro) {
    if (mPort) mPort->DispatchProtocol(Protocol(pro));
}

void AuthcManager::ExceptionProcess(const AuthcException& e) {
    if (mPort) mPort->ExceptionProcess(e);
}

Octets AuthcManager::StringToOctets(std::string_view text) {
    return Octets(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

std::string AuthcManager::OctetsToString(const Octets& data) {
    return OctetsStream::DecodeUtf8(data.Buffer(), static_cast<size_t>(data.Length()));
}

void AuthcManager::SetOutSecurity(const Session::Ptr& session, std::shared_ptr<Security> security) {
    if (session) session->OutSecurity(std::move(security));
}

void AuthcManager::SetInSecurity(const Session::Ptr& session, std::shared_ptr<Security> security) {
    if (session) session->InSecurity(std::move(security));
}

Session::Ptr AuthcManager::GetSession(AuthcSessionType ast) const {
    std::lock_guard lock(mRegistryLock);
    auto it = mSessions.find(ast);
    return it == mSessions.end() ? nullptr : it->second;
}

bool AuthcManager::RegistryEmpty() const {
    std::lock_guard lock(mRegistryLock);
    return mSessions.empty();
}

std::vector<AuthcSessionType> AuthcManager::KindsOf(const Session::Ptr& session) const {
    std::vector<AuthcSessionType> kinds;
    std::lock_guard lock(mRegistryLock);
    for (const auto& [ast, s] : mSessions)
        if (s == session) kinds.push_back(ast);
    return kinds;
}

}  // namespace Authc
