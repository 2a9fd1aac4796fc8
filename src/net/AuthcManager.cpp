#include "net/AuthcManager.h"

#include <exception>
#include <limits>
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
template <class T>
T SettingOr(std::string_view name, T fallback) {
    try {
        const long long v = gs::BuildSettings::GetInt(name);
        if (v > 0 && v <= std::numeric_limits<T>::max()) return static_cast<T>(v);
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
    o.receiveLimit = SettingOr("net.receive.limit", o.receiveLimit);
    o.runBudget = std::chrono::milliseconds(SettingOr<int32_t>("net.run.budget", 8));
    return o;
}

void AuthcManager::SetScriptPortFactory(PortFactory factory) { Factory() = std::move(factory); }

AuthcManager::AuthcManager() : AuthcManager(MakeDefaultPort(), Options::FromBuildSettings()) {}

AuthcManager::AuthcManager(std::unique_ptr<ProtocolScriptPort> port, Options options)
    : mThreads(std::make_unique<SocketThreads>(options.threads)),
      mOptions(options),
      mPort(std::move(port)),
      mAuthcClient(std::make_unique<AuthcClient>(mThreads->Context(),
                                                 Session::Limits{options.maxFrame, options.receiveLimit})) {
    mAuthcClient->OnConnectedDelegate([this](const Session::Ptr& s) { mConnectedNotifyQueue.Push(s); });
    mAuthcClient->ReceiveBatchDelegate([this](const Session::Ptr& s, std::vector<Protocol>& batch) {
        // The vector's spare room counts too: it is held as long as the records.
        const auto slack = static_cast<int64_t>((batch.capacity() - batch.size()) * sizeof(Protocol));
        int64_t footprint = slack;
        for (const auto& r : batch) footprint += r.Footprint();
        s->AddUndelivered(footprint);
        auto records = std::make_shared<std::vector<Protocol>>(std::move(batch));
        std::shared_ptr<void> owner = records;
        mReceiveQueue.Push(Received{s, std::move(records), std::move(owner), slack});
    });
    mAuthcClient->ExceptionDelegate([this](const Session::Ptr& s, EErrors kind, int32_t code,
                                           const std::string& message) {
        // A session whose name did not resolve never connected and reports no
        // close: its kind is free again before a script hears of the error.
        if (kind == EErrors::DNS && s) Unregister(s);
        mExceptionQueue.Push({s, AuthcException{code, message}});
    });
    mAuthcClient->OnCloseDelegate([this](const Session::Ptr& s) { OnSessionClosed(s); });
}

AuthcManager::~AuthcManager() { Shutdown(); }

void AuthcManager::Shutdown() {
    if (mShutDown) return;
    mShutDown = true;
    mThreads->Stop();
    mAuthcClient->CloseAll();
    {
        std::lock_guard lock(mRegistryLock);
        mSessions.clear();
    }
    ClearMessageQueue();
    // The event loop goes with every handler still queued on it (and the
    // sessions they hold), its resolver thread joined; nothing refers to it
    // any more.
    mThreads.reset();
}

void AuthcManager::OnSessionClosed(const Session::Ptr& session) {
    gs::LogManager::GetInstance().LogDebug(InterruptMessage);
    // Free the kind before the script hears of it: a script that connects
    // again from its disconnect handler must find the kind free.
    Unregister(session);
    mDisconnectNotifyQueue.Push({session, DisconnectNotice{0, std::string(OfflineFailType)}});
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
    if (mShutDown) return;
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
    mHeldDisconnects.clear();
    mSendQueue.Clear();
    // Dropped records count as delivered: a session held back for them reads again.
    for (auto& b : mReceiveQueue.TakeAll()) Credit(b, true);
    for (auto& b : mReceiving) Credit(b, true);
    mReceiving.clear();
    mExceptionQueue.Clear();
    mHeldExceptions.clear();
}

void AuthcManager::Credit(Received& b, bool all) {
    if (all) {
        for (size_t i = b.next; i < b.records->size(); ++i) b.credit += (*b.records)[i].Footprint();
        b.credit += b.slack;
    }
    if (b.credit != 0) b.session->Delivered(b.credit);
    b.credit = 0;
}

template <class T, class F>
void AuthcManager::DeliverReady(LockedQueue<Reported<T>>& queue, std::vector<Reported<T>>& held, F&& each) {
    std::vector<Reported<T>> batch;
    batch.swap(held);
    for (auto& r : queue.TakeAll()) batch.push_back(std::move(r));
    const uint64_t clears = mClears.load();
    for (auto& r : batch) {
        if (mClears.load() != clears) return;
        if (r.from && r.from->Undelivered() > 0) {
            held.push_back(std::move(r));
        } else {
            each(r.value);
        }
    }
}

void AuthcManager::DeliverRecords() {
    // A Run from inside a delivery leaves the records to the outer one.
    if (mDelivering) return;
    mDelivering = true;
    const std::unique_ptr<bool, void (*)(bool*)> done(&mDelivering, [](bool* d) { *d = false; });
    for (auto& b : mReceiveQueue.TakeAll()) mReceiving.push_back(std::move(b));
    if (mReceiving.empty()) return;
    if (mPort) mPort->BeginRecords();
    const std::unique_ptr<ProtocolScriptPort, void (*)(ProtocolScriptPort*)> ended(
        mPort.get(), [](ProtocolScriptPort* p) { p->EndRecords(); });
    const uint64_t clears = mClears.load();
    // The clock is read every stride records: the stride doubles while
    // records are quick and halves when they are slow, so the budget holds
    // to within a few tens of microseconds at the cost of a few readings.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + mOptions.runBudget;
    auto last = Clock::now();
    int stride = 1;
    int sinceCheck = 0;
    bool first = true;
    while (!mReceiving.empty()) {
        Received& b = mReceiving.front();
        std::vector<Protocol>& records = *b.records;
        while (b.next < records.size()) {
            if (!first && ++sinceCheck >= stride) {
                sinceCheck = 0;
                const auto now = Clock::now();
                if (now >= deadline) {
                    Credit(b);
                    return;
                }
                const auto took = now - last;
                last = now;
                if (took < std::chrono::microseconds(10) && stride < 64) {
                    stride *= 2;
                } else if (took > std::chrono::microseconds(40) && stride > 1) {
                    stride /= 2;
                }
            }
            first = false;
            Protocol& p = records[b.next++];
            b.credit += p.Footprint();
            if (mPort) mPort->DispatchFromBatch(p, b.batch);
            // A clear has credited and dropped every batch, b among them.
            if (mClears.load() != clears) return;
        }
        Credit(b, true);
        mReceiving.pop_front();
    }
}

void AuthcManager::Run() {
    DeliverReady(mDisconnectNotifyQueue, mHeldDisconnects, [this](const DisconnectNotice& n) {
        if (mPort) mPort->OnDisconnet(n.failType);
    });
    DeliverReady(mExceptionQueue, mHeldExceptions, [this](const AuthcException& e) { ExceptionProcess(e); });

    // Each step delivers what its queue held when the step began; a clear
    // made by a delivery drops the rest of that batch.
    auto deliver = [this](auto batch, auto&& each) {
        const uint64_t clears = mClears.load();
        for (auto& item : batch) {
            if (mClears.load() != clears) return;
            each(item);
        }
    };
    const bool registered = !RegistryEmpty();
    if (registered) {
        deliver(mConnectedNotifyQueue.TakeAll(), [this](const Session::Ptr& s) {
            const uint64_t clears = mClears.load();
            for (AuthcSessionType ast : KindsOf(s)) {
                if (mClears.load() != clears) return;
                if (mPort) mPort->OnConnected(ast);
            }
        });
    }
    // Also with no session registered: the last records of one that closed.
    DeliverRecords();
    if (registered) {
        deliver(mSendQueue.TakeAll(), [this](const ProtocolPackage& pkg) {
            if (auto s = GetSession(pkg.ast)) mAuthcClient->Send(s, pkg.protocol);
        });
    }
}

size_t AuthcManager::ReceiveQueueSize() const {
    size_t n = 0;
    mReceiveQueue.ForEach([&](const Received& b) { n += b.records->size() - b.next; });
    for (const auto& b : mReceiving) n += b.records->size() - b.next;
    return n;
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
