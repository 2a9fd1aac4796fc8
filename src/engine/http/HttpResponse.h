#pragma once
// What came back for one request. A transport failure (no connection, a
// time-out, a body cut short) has result != Finished and an error text;
// statusCode then holds whatever status line had arrived, or 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gs {

enum class HttpResult { Finished, Error, TimedOut };

struct HttpResponse {
    HttpResult result = HttpResult::Error;
    int statusCode = 0;
    // The status line's reason phrase ("OK"); empty for HTTP/2.
    std::string reason;
    // Headers of the final response (after redirects), in arrival order.
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole-body requests: the body. Streaming requests: empty.
    std::string body;
    // The body passed maxBodyBytes and was dropped (HttpRequest::dropLongBody).
    bool bodyDropped = false;
    // Empty unless result != Finished.
    std::string error;
    // Body bytes received, and the length the response declared (-1: none).
    std::int64_t received = 0;
    std::int64_t contentLength = -1;

    // The transfer ended cleanly with a 2xx status.
    bool IsSuccess() const {
        return result == HttpResult::Finished && statusCode >= 200 && statusCode <= 299;
    }
    // First header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace gs
