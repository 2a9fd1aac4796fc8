/*
 * Serves the files below a root folder over HTTP on loopback, logs what it is asked and can spoil
 * an answer on purpose. The constructor registers the handlers and only then starts the server
 * through BoundedServer. A file request is logged, takes the scripted fault if it matches, has its
 * range worked out and is then answered in the way the fault calls for. Handlers and callers share
 * the request log and the fault, both guarded by one mutex.
 */
#include "peers/HttpPeer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace gs::peers {

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Both ends are inclusive; an empty end means up to the end of the file.
struct ByteRange {
    std::size_t from = 0;
    std::optional<std::size_t> to;
};

// "bytes=N-" or "bytes=N-M"; anything else is treated as no range.
std::optional<ByteRange> ParseRange(const std::string& v) {
    constexpr std::string_view kPrefix = "bytes=";
    if (v.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    std::string_view s(v);
    s.remove_prefix(kPrefix.size());
    auto dash = s.find('-');
    // A suffix range such as "bytes=-500" has its dash first and counts as no range, so the whole
    // file is sent.
    if (dash == std::string_view::npos || dash == 0) return std::nullopt;
    ByteRange r;
    if (std::from_chars(s.data(), s.data() + dash, r.from).ec != std::errc()) return std::nullopt;
    std::string_view rest = s.substr(dash + 1);
    if (!rest.empty()) {
        std::size_t to = 0;
        if (std::from_chars(rest.data(), rest.data() + rest.size(), to).ec != std::errc())
            return std::nullopt;
        r.to = to;
    }
    return r;
}

// Missing paths and directories give nullopt rather than an exception, while an empty file gives
// an empty string. Binary mode keeps the byte count equal to the size on disk.
std::optional<std::string> ReadWhole(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string HttpPeer::Seen::Range() const {
    auto it = headers.find("range");
    return it == headers.end() ? std::string() : it->second;
}

HttpPeer::HttpPeer(std::filesystem::path root, std::chrono::milliseconds lifetime)
    : mRoot(std::move(root)), mServer(std::make_unique<httplib::Server>()) {
    // Header names are stored in lower case so that lookups such as Seen::Range need one spelling;
    // if a name repeats, the last value visited stays. The handlers copy this lambda, since the
    // local one is gone when the constructor returns.
    auto record = [this](const httplib::Request& req) {
        Seen s{req.method, req.path, {}, req.body};
        for (const auto& [k, v] : req.headers) s.headers[Lower(k)] = v;
        std::lock_guard lock(mMutex);
        mSeen.push_back(std::move(s));
    };

    mServer->Post("/echo", [record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_header("X-Echo-Content-Type", req.get_header_value("Content-Type"));
        res.set_content(req.body, "application/octet-stream");
    });

    // httplib routes HEAD requests to Get handlers too, so this one serves both methods.
    mServer->Get("/(.*)", [this, record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        // Taken before the file is looked up, so a request that ends in 404 still uses up one
        // count of the fault.
        FaultSpec fault = TakeFault(req.method, req.path);
        // The peer answers ranges itself, so that a fault can ignore them;
        // httplib would otherwise cut the body once more. The request object
        // is the server's own, not a const one.
        auto range = req.has_header("Range") ? ParseRange(req.get_header_value("Range")) : std::nullopt;
        const_cast<httplib::Request&>(req).ranges.clear();

        if (fault.kind == Fault::Status) {
            res.status = fault.status;
            res.set_content("scripted status", "text/plain");
            return;
        }
        std::string rel = req.matches.size() > 1 ? req.matches[1].str() : std::string();
        std::filesystem::path rp(rel);
        // An absolute path would replace the root when joined to it. The check goes by whole path
        // elements: "a/../b" is refused, while a file named "a..b" is served.
        bool unsafe = rp.is_absolute() || std::any_of(rp.begin(), rp.end(), [](auto& c) { return c == ".."; });
        auto file = unsafe ? std::nullopt : ReadWhole(mRoot / rp);
        if (!file) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // Shared because the content providers below run after this handler has returned and still
        // read from it.
        auto content = std::make_shared<std::string>(std::move(*file));
        std::size_t total = content->size();
        std::size_t from = 0, count = total;
        res.status = 200;
        if (range && fault.kind != Fault::IgnoreRange) {
            // An empty file ends here for any range, so total - 1 below cannot wrap.
            if (range->from >= total) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(total));
                return;
            }
            // For a 100-byte file, "bytes=90-200" gives last = 99, from = 90 and count = 10, sent
            // as "bytes 90-99/100".
            std::size_t last = std::min(range->to.value_or(total - 1), total - 1);
            from = range->from;
            count = last + 1 - from;
            res.status = 206;
            res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" +
                                                std::to_string(last) + "/" + std::to_string(total));
        }
        res.set_header("Accept-Ranges", "bytes");
        const std::string type = "application/octet-stream";

        // In the providers, off counts from the start of the chosen slice, so from + off is the
        // position in the file.
        switch (fault.kind) {
        case Fault::NoContentLength:
            // Chunked encoding carries no total, so done() has to mark the end. A 5000-byte slice
            // goes out as 4096 and then 904 bytes, and the second call finishes it; an empty slice
            // finishes on the first.
            res.set_chunked_content_provider(type, [content, from, count](std::size_t off, httplib::DataSink& sink) {
                std::size_t n = std::min<std::size_t>(count - off, 4096);
                if (n > 0) sink.write(content->data() + from + off, n);
                if (off + n >= count) sink.done();
                return true;
            });
            return;
        case Fault::CloseAfter:
            // Without it httplib keeps the cut connection open until its read time-out.
            res.set_header("Connection", "close");
            // Declares the full count but stops early: with fault.bytes = 5000 of 10000, it writes
            // 4096 and 904 bytes, then returns false, which makes httplib drop the connection.
            res.set_content_provider(count, type, [content, from, fault](std::size_t off, std::size_t, httplib::DataSink& sink) {
                if (off >= fault.bytes) return false;
                std::size_t n = std::min(fault.bytes - off, std::size_t{4096});
                sink.write(content->data() + from + off, n);
                return true;
            });
            return;
        case Fault::StallAfterHeaders:
            res.set_header("Connection", "close");
            if (req.method == "HEAD") {
                // A HEAD has no body to stall in: it stalls before its headers.
                SleepUnlessStopped(fault.delay);
                return;
            }
            // The headers have gone out by the time the provider is called, so the client sees
            // them and then silence. The wait ends early when the server stops; either way no body
            // byte follows.
            res.set_content_provider(count, type, [this, fault](std::size_t, std::size_t, httplib::DataSink&) {
                SleepUnlessStopped(fault.delay);
                return false;
            });
            return;
        case Fault::WrongContentLength:
            // A HEAD gets the declared length and no body; a GET as much of
            // the body as was declared, or the whole body and a cut.
            res.set_header("Connection", "close");
            // With a 10-byte slice, declaring 4 sends 4 bytes and ends normally; declaring 20
            // sends all 10, and the next call returns false and cuts the connection.
            res.set_content_provider(fault.bytes, type, [content, from, count](std::size_t off, std::size_t len, httplib::DataSink& sink) {
                if (off >= count) return false;
                sink.write(content->data() + from + off, std::min(len, count - off));
                return true;
            });
            return;
        case Fault::SlowDrip:
            // The first piece goes out at once and the delay precedes each later one: 10 bytes in
            // pieces of 4 make 4, 4 and 2 with two delays. A size of 0 is raised to 1, or the body
            // would never advance. A stop during a delay cuts the body.
            res.set_content_provider(count, type, [this, content, from, fault](std::size_t off, std::size_t len, httplib::DataSink& sink) {
                if (off > 0 && !SleepUnlessStopped(fault.delay)) return false;
                std::size_t n = std::min(std::max<std::size_t>(fault.bytes, 1), len);
                sink.write(content->data() + from + off, n);
                return true;
            });
            return;
        // IgnoreRange also lands here; it has done its work above by leaving the slice at the
        // whole file.
        default:
            res.set_content(content->substr(from, count), type);
            return;
        }
    });

    // Comes last because this starts the listener, and the handlers must be registered by then.
    mRun = std::make_unique<BoundedServer>(*mServer, lifetime, "HttpPeer");
}

// Defined here, where httplib::Server is a complete type, as its unique_ptr needs in order to
// delete it.
HttpPeer::~HttpPeer() = default;

void HttpPeer::Stop() { mRun->Stop(); }

bool HttpPeer::SleepUnlessStopped(std::chrono::milliseconds d) { return mRun->SleepUnlessStopped(d); }

// Drops one leading slash, so "/a" and "a" give the same URL. The path is not percent-encoded.
std::string HttpPeer::Url(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return "http://127.0.0.1:" + std::to_string(Port()) + "/" + std::string(path);
}

// Replaces any earlier fault along with what was left of its count.
void HttpPeer::SetFault(FaultSpec fault) {
    std::lock_guard lock(mMutex);
    mFault = std::move(fault);
}

// An empty method matches any method, and the prefix is compared with the path including its
// leading slash. With count = 2, the first match leaves 1 and the second resets the fault to none,
// so the copy is made before that. A count of 0 stays in force until SetFault replaces it.
HttpPeer::FaultSpec HttpPeer::TakeFault(const std::string& method, const std::string& path) {
    std::lock_guard lock(mMutex);
    if (mFault.kind == Fault::None) return {};
    if (!mFault.method.empty() && mFault.method != method) return {};
    if (path.rfind(mFault.pathPrefix, 0) != 0) return {};
    FaultSpec f = mFault;
    if (mFault.count > 0 && --mFault.count == 0) mFault = {};
    return f;
}

std::vector<HttpPeer::Seen> HttpPeer::Requests() const {
    std::lock_guard lock(mMutex);
    return mSeen;
}

std::vector<HttpPeer::Seen> HttpPeer::Requests(std::string_view method) const {
    std::lock_guard lock(mMutex);
    std::vector<Seen> out;
    for (const auto& s : mSeen)
        if (s.method == method) out.push_back(s);
    return out;
}

void HttpPeer::ClearRequests() {
    std::lock_guard lock(mMutex);
    mSeen.clear();
}

}  // namespace gs::peers
