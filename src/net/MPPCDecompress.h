#pragma once
// MPPCDecompress: the receiving side of MPPC (RFC 2118 bit stream, 8192-byte
// history), fed block by block.
//
// Undecoded input is carried over in legacyIn, so any split of the compressed
// stream into blocks gives the same output; a token is decoded only once at
// least 8 more input bits follow it, which is why a sender ends every message
// with the end-of-block code and zero bits to a byte boundary. Nothing is ever
// written outside the history: a copy or a literal that would not fit stops
// the call (the token is dropped, decoding resumes after it next call).
#include <cstdint>

#include "net/Octets.h"

namespace Authc {

class MPPCDecompress {
public:
    static constexpr int32_t MPPC_HIST_LEN = 8192;
    static constexpr int32_t CTRL_OFF_EOB = 0;

    MPPCDecompress() = default;

    // Consumes the valid bytes of input as compressed input and refills input
    // with the bytes that became available (possibly none); returns input.
    Octets& Update(Octets& input);

    // True once a token with an invalid length code (twelve or more 1 bits)
    // is complete: decoding can never move past it. From then on new input
    // is dropped instead of piling up.
    bool Stalled() const { return stalled; }

    // For tests and tools: the carried-over input, the bit offset into it, the
    // history and the next history write index.
    const Octets& LegacyIn() const { return legacyIn; }
    int32_t BitOffset() const { return l; }
    const uint8_t* History() const { return history; }
    int32_t HistoryPos() const { return hptr; }

private:
    uint8_t history[MPPC_HIST_LEN] = {};
    int32_t hptr = 0;
    Octets legacyIn;
    int32_t rptr = 0;
    int32_t l = 0;
    // Bit counters of the availability test; 64-bit so that a huge block
    // cannot overflow them.
    int64_t blen = 0;
    int64_t blen_total = 0;
    int32_t adjust_l = 0;
    int32_t adjust_rptr = 0;
    bool stalled = false;
};

}  // namespace Authc
