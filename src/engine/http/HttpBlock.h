#pragma once
// One piece of a streamed response body, valid only during the callback.
#include <cstdint>
#include <string_view>

namespace gs {

struct HttpBlock {
    std::string_view data;
    // Body bytes received up to and including this block.
    std::int64_t received = 0;
    // The body has reached the length the response declared. Only a hint:
    // the transfer has succeeded only when the final callback says so.
    bool complete = false;
};

}  // namespace gs
