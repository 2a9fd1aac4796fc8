// MPPCDecompress on arbitrary bytes: fed whole or in three pieces at any
// split, it gives the same output once drained, never writes outside its
// history (ASan), and never produces more than the stream can encode.
//
// Input: bytes 0 and 1 pick the split points; the rest is the compressed stream.
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "net/MPPCDecompress.h"

using Authc::MPPCDecompress;
using Authc::Octets;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void Feed(MPPCDecompress& d, const uint8_t* p, int32_t n, std::vector<uint8_t>& out) {
    Octets o(p, n);
    Octets& r = d.Update(o);
    Check(&r == &o);
    if (r.Length() > 0) out.insert(out.end(), r.Buffer(), r.Buffer() + r.Length());
}

// Calls Update without input until it stops making progress (a dropped token
// ends a call; the next call resumes after it).
void Drain(MPPCDecompress& d, std::vector<uint8_t>& out) {
    for (;;) {
        const int32_t len = d.LegacyIn().Length(), bit = d.BitOffset(), hp = d.HistoryPos();
        const size_t had = out.size();
        Feed(d, nullptr, 0, out);
        if (out.size() == had && d.LegacyIn().Length() == len && d.BitOffset() == bit && d.HistoryPos() == hp)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t* body = data + 2;
    const auto n = static_cast<int32_t>(size - 2);
    int32_t a = n ? data[0] * n / 255 : 0, b = n ? data[1] * n / 255 : 0;
    if (a > b) std::swap(a, b);

    std::vector<uint8_t> whole;
    MPPCDecompress one;
    Feed(one, body, n, whole);
    Drain(one, whole);

    std::vector<uint8_t> split;
    MPPCDecompress three;
    Feed(three, body, a, split);
    Feed(three, body + a, b - a, split);
    Feed(three, body + b, n - b, split);
    Drain(three, split);

    Check(whole == split);
    // No token gives more than a copy of 8191 bytes for its 34 bits.
    Check(whole.size() <= static_cast<size_t>(n) * 8 * 8191 / 34 + 8192);
    Check(one.HistoryPos() >= 0 && one.HistoryPos() <= Authc::MPPCDecompress::MPPC_HIST_LEN);
    return 0;
}
