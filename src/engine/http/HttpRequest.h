#pragma once
// What to ask an HTTP server for: the method, the address, extra headers, an
// optional byte range and body, and how long the client waits.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gs {

enum class HttpMethod { Get, Head, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // http:// or https://; other schemes fail with an error text.
    std::string url;
    // Sent as given, after the client's own headers.
    std::vector<std::pair<std::string, std::string>> headers;
    // Post only: the bytes sent and their Content-Type (omitted when empty).
    std::string body;
    std::string contentType;
    // Range: bytes=rangeFrom-[rangeTo]. No Range header without rangeFrom.
    std::optional<std::int64_t> rangeFrom;
    std::optional<std::int64_t> rangeTo;
    // Longest wait for the connection to be made.
    std::chrono::milliseconds connectTimeout{10000};
    // Longest silence once connected: no byte sent or received for this long
    // fails the request. A transfer that is still moving never times out.
    std::chrono::milliseconds transferTimeout{10000};
    // Upper bound on the whole request; zero means none.
    std::chrono::milliseconds totalTimeout{0};
    // Whole-body requests only: a longer body fails the request instead of
    // growing without bound.
    std::size_t maxBodyBytes = std::size_t{64} << 20;
    // Instead, a longer body is dropped: the transfer stops there and the
    // response ends Finished with its status and headers, an empty body and
    // `bodyDropped` set. For callers whose outcome is the status.
    bool dropLongBody = false;
    bool followRedirects = true;
};

}  // namespace gs
