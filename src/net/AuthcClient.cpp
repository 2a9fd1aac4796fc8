/*
 * Creates network sessions from a host text and a port, lists them until they close, and passes
 * their events to one set of client-wide handlers. Host texts that cannot work are refused and
 * reported before a session exists. Handlers and the session list sit in a shared part behind one
 * mutex. Handlers are looked up when an event arrives, so a new one also serves existing sessions,
 * and they are called outside the lock so that they may call back into the client.
 */
#include "net/AuthcClient.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <string_view>
#include <utility>

namespace Authc {

namespace {

// Why a host text cannot be a name, or empty when it can. Texts of digits
// and dots that are no address (999.1.1.1) are no names either: a resolver
// would only send them to a name server.
std::string HostTextProblem(const std::string& host) {
    if (host.empty() || host == ".") return "host name is empty";
    if (host.size() > AuthcClient::MaxHostLength)
        return "host name is longer than " + std::to_string(AuthcClient::MaxHostLength) + " characters";
    size_t label = 0;
    bool digitsOnly = true;  // the current label
    bool lastDigitsOnly = true;
    for (size_t i = 0; i < host.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(host[i]);
        if (c == '.') {
            // Catches a leading dot and two dots in a row. It also ensures that i is above 0 when
            // the next line reads host[i - 1].
            if (label == 0) return "host name has an empty label: " + host;
            if (host[i - 1] == '-') return "host name has a label ending in '-': " + host;
            lastDigitsOnly = digitsOnly;
            label = 0;
            digitsOnly = true;
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || digit || c == '-' || c == '_';
        // The check goes byte by byte, so any non-ASCII letter is refused and the reported
        // position is a byte index.
        if (!ok) return "host name has an invalid character at " + std::to_string(i) + ": " + host;
        if (c == '-' && label == 0) return "host name has a label beginning with '-': " + host;
        digitsOnly = digitsOnly && digit;
        if (++label > 63) return "host name has a label longer than 63 characters: " + host;
    }
    // A text with a trailing dot ends with label 0 and keeps the result of the label before the
    // dot, so "example.com." is judged by "com".
    if (label > 0) {
        if (host.back() == '-') return "host name has a label ending in '-': " + host;
        lastDigitsOnly = digitsOnly;
    }
    // Only the last label decides: "10.example" passes, "example.10" does not.
    if (lastDigitsOnly) return "host name is neither an address nor a name: " + host;
    return {};
}

// Names under "invalid" never resolve; refusing them here keeps them off the
// network.
bool IsReservedInvalid(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    constexpr std::string_view tld = "invalid";
    if (name.size() < tld.size()) return false;
    const std::string_view tail = name.substr(name.size() - tld.size());
    // Only the name is folded to lower case, as tld is lower case already.
    const bool match = std::equal(tail.begin(), tail.end(), tld.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    // The tail must be the whole name or follow a dot: "a.invalid" matches, "notinvalid" does not.
    return match && (name.size() == tld.size() || name[name.size() - tld.size() - 1] == '.');
}

// Copies a handler while its mutex is held, so that the caller can run the copy after the lock is
// released. The argument must be a field guarded by that mutex.
template <class H>
H Get(std::mutex& m, const H& h) {
    std::lock_guard lock(m);
    return h;
}

}  // namespace

AuthcClient::AuthcClient(asio::io_context& context, Session::Limits l)
    : io(context), limits(l), shared(std::make_shared<Shared>()) {}

AuthcClient::~AuthcClient() { CloseAll(); }

Session::Ptr AuthcClient::CreateSession(const std::string& hostIp, int32_t hostPort) {
    std::error_code ec;
    // Tried before the name check, which would refuse the colons of an IPv6 address and the
    // all-digit last label of an IPv4 one.
    const asio::ip::address address = asio::ip::make_address(hostIp, ec);
    Session::Ptr session;
    if (!ec) {
        session = Session::Create(io, address, hostPort, limits);
    } else if (auto problem = HostTextProblem(hostIp); !problem.empty()) {
        // The handler runs inside CreateSession, with a null session, before the caller gets its
        // nullptr.
        Report(nullptr, EErrors::DNS, ArgumentErrorCode, problem);
        return nullptr;
    } else if (IsReservedInvalid(hostIp)) {
        const std::error_code notFound = asio::error::host_not_found;
        Report(nullptr, EErrors::DNS, notFound.value(), notFound.message() + ": " + hostIp);
        return nullptr;
    } else {
        session = Session::Create(io, hostIp, hostPort, limits);
    }
    // The forwarders hold the shared part weakly: a session that outlives its
    // client reports to nobody.
    std::weak_ptr<Shared> weak = shared;
    session->ConnectedDelegate([weak](const Session::Ptr& s) {
        if (auto sh = weak.lock())
            if (auto h = Get(sh->lock, sh->connected)) h(s);
    });
    session->ReceiveBatchDelegate([weak](const Session::Ptr& s, std::vector<Protocol>& batch) {
        auto sh = weak.lock();
        if (!sh) return;
        ReceiveBatchHandler toBatch;
        ReceiveHandler each;
        {
            // Both handlers are read under one lock, so a switch from one kind to the other is not
            // seen half done. With neither set the batch is dropped.
            std::lock_guard lock(sh->lock);
            toBatch = sh->receiveBatch;
            if (!toBatch) each = sh->receive;
        }
        if (toBatch) {
            toBatch(s, batch);
        } else if (each) {
            // Each record is moved out, so the batch is left holding moved-from records.
            for (auto& record : batch) each(s, std::move(record));
        }
    });
    session->ExpectionDelegate([weak](const Session::Ptr& s, EErrors kind, int32_t code, const std::string& message) {
        auto sh = weak.lock();
        if (!sh) return;
        // A name that did not resolve ends the session without a close report.
        if (kind == EErrors::DNS) {
            std::lock_guard lock(sh->lock);
            // Erased before the exception handler runs, so that handler no longer finds the
            // session in Sessions().
            std::erase(sh->sessions, s);
        }
        if (auto h = Get(sh->lock, sh->exception)) h(s, kind, code, message);
    });
    session->OnCloseDelegate([weak](const Session::Ptr& s) {
        auto sh = weak.lock();
        if (!sh) return;
        // Here the handler comes first: a session that was not closed through the client is still
        // listed in Sessions() while its close is reported.
        if (auto h = Get(sh->lock, sh->close)) h(s);
        std::lock_guard lock(sh->lock);
        std::erase(sh->sessions, s);
    });
    {
        // The session is listed only once its forwarders are set, and the list keeps it alive
        // until it is erased.
        std::lock_guard lock(shared->lock);
        shared->sessions.push_back(session);
    }
    return session;
}

void AuthcClient::Close(const Session::Ptr& session) {
    if (!session) return;
    {
        std::lock_guard lock(shared->lock);
        std::erase(shared->sessions, session);
    }
    // Called after the lock is released, because the close forwarder takes the same mutex, which
    // is not recursive. The mark is set first so that it is in place when the session closes.
    session->ColosedByClient(true);
    session->Close();
}

void AuthcClient::CloseAll() {
    std::vector<Session::Ptr> all;
    {
        std::lock_guard lock(shared->lock);
        // Takes the whole list in one step, so the sessions are closed without the lock and the
        // close forwarders find nothing left to erase.
        all.swap(shared->sessions);
    }
    for (auto& s : all) {
        s->ColosedByClient(true);
        s->Close();
    }
}

void AuthcClient::Send(const Session::Ptr& session, const Protocol& record) {
    // A record for a missing or unconnected session is dropped without a report and is not
    // encoded.
    if (!session || !session->Connected()) return;
    session->Send(record.Encode());
}

std::vector<Session::Ptr> AuthcClient::Sessions() const {
    // The result is a snapshot: later opens and closes do not change it, and its pointers keep the
    // sessions alive.
    std::lock_guard lock(shared->lock);
    return shared->sessions;
}

void AuthcClient::Report(const Session::Ptr& session, EErrors kind, int32_t code, const std::string& message) {
    if (auto h = ExceptionDelegate()) h(session, kind, code, message);
}

AuthcClient::ConnectedHandler AuthcClient::OnConnectedDelegate() const { return Get(shared->lock, shared->connected); }
void AuthcClient::OnConnectedDelegate(ConnectedHandler h) {
    std::lock_guard lock(shared->lock);
    shared->connected = std::move(h);
}
AuthcClient::ReceiveHandler AuthcClient::ReceiveDelegate() const { return Get(shared->lock, shared->receive); }
void AuthcClient::ReceiveDelegate(ReceiveHandler h) {
    std::lock_guard lock(shared->lock);
    // The two receive handlers exclude each other: setting either clears the other, even when the
    // new one is null.
    shared->receiveBatch = nullptr;
    shared->receive = std::move(h);
}
AuthcClient::ReceiveBatchHandler AuthcClient::ReceiveBatchDelegate() const {
    return Get(shared->lock, shared->receiveBatch);
}
void AuthcClient::ReceiveBatchDelegate(ReceiveBatchHandler h) {
    std::lock_guard lock(shared->lock);
    shared->receive = nullptr;
    shared->receiveBatch = std::move(h);
}
AuthcClient::ExceptionHandler AuthcClient::ExceptionDelegate() const { return Get(shared->lock, shared->exception); }
void AuthcClient::ExceptionDelegate(ExceptionHandler h) {
    std::lock_guard lock(shared->lock);
    shared->exception = std::move(h);
}
AuthcClient::CloseHandler AuthcClient::OnCloseDelegate() const { return Get(shared->lock, shared->close); }
void AuthcClient::OnCloseDelegate(CloseHandler h) {
    std::lock_guard lock(shared->lock);
    shared->close = std::move(h);
}

}  // namespace Authc
