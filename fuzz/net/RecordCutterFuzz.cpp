// The record cutter on arbitrary bytes, fed in chunks: the records and the
// verdict are those of one cut over the whole stream, nothing is lost, and a
// bad frame is reported instead of held.
//
// Input: byte 0 picks the largest frame (below 128: the header + byte * 4; else the
// default), byte 1 the chunk size (1..256); the rest is the stream.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "net/Protocol.h"

using Authc::Octets;
using Authc::Protocol;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Same(const Protocol& a, const Protocol& b) {
    if (a.Type() != b.Type() || a.Data().Length() != b.Data().Length()) return false;
    for (int32_t i = 0; i < a.Data().Length(); ++i)
        if (a.Data().Buffer()[i] != b.Data().Buffer()[i]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t maxFrame = data[0] < 128 ? Protocol::kHeaderBytes + data[0] * 4 : Protocol::DefaultMaxFrame;
    const size_t chunk = 1 + data[1];
    const uint8_t* body = data + 2;
    const auto n = static_cast<int32_t>(size - 2);

    Octets whole(body, n);
    std::vector<Protocol> all;
    const auto wholeError = Protocol::Cut(whole, all, maxFrame);

    Octets buffer;
    std::vector<Protocol> pieces;
    std::optional<std::string> error;
    for (int32_t at = 0; at < n && !error;) {
        const auto step = static_cast<int32_t>(std::min<size_t>(chunk, static_cast<size_t>(n - at)));
        buffer.Insert(body, at, step, buffer.Length());
        at += step;
        error = Protocol::Cut(buffer, pieces, maxFrame);
        Check(buffer.Length() <= maxFrame + 8 || error);  // an incomplete frame is under the limit
    }
    Check(wholeError.has_value() == error.has_value());
    Check(pieces.size() == all.size());
    for (size_t i = 0; i < all.size(); ++i) Check(Same(pieces[i], all[i]));
    if (!wholeError) {
        // What is left is an incomplete frame: cutting again changes nothing.
        std::vector<Protocol> none;
        Check(!Protocol::Cut(whole, none, maxFrame) && none.empty());
        // Every record came from a frame within the limit.
        for (const auto& p : all) Check(Protocol::kHeaderBytes + int64_t{p.Data().Length()} <= maxFrame);
    }
    return 0;
}
