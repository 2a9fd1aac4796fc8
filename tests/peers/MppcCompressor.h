#pragma once
// MppcCompressor: the sending side of MPPC for the test peers and benchmarks.
//
// Greedy LZ77 over an 8192-byte history with hash chains; literals and copies
// in the RFC 2118 bit codes. Every message ends with the end-of-block code and
// zero bits to a byte boundary, so a receiver outputs the whole message at
// once; the same code is sent whenever the history is full, and both sides
// start the history over. The history carries across messages, so later
// messages copy from earlier ones.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/Octets.h"

namespace gs::peers {

class MppcCompressor {
public:
    static constexpr int32_t kHistory = 8192;

    MppcCompressor();

    // Appends the compressed form of one message to out.
    void Compress(const uint8_t* data, size_t n, std::vector<uint8_t>& out);
    // Replaces the valid bytes of o by their compressed form; returns o.
    Authc::Octets& Update(Authc::Octets& o);

    // With matching off, every byte goes out as a literal (for tests).
    void SetMatching(bool on) { matching = on; }

private:
    void PutBits(uint32_t value, int n, std::vector<uint8_t>& out);
    void EndBlock(std::vector<uint8_t>& out);
    void Literal(uint8_t c, std::vector<uint8_t>& out);
    void Copy(int32_t offset, int32_t length, std::vector<uint8_t>& out);
    void ResetHistory();
    void HashUpTo(int32_t pos, int32_t end);

    static constexpr int kHashBits = 13;
    static constexpr int kChainDepth = 24;

    uint8_t history[kHistory];
    int32_t hptr = 0;
    int32_t hashed = 0;  // positions below this are in the hash chains
    int32_t head[1 << kHashBits];
    int32_t prev[kHistory];
    uint64_t acc = 0;
    int nbits = 0;
    bool matching = true;
};

}  // namespace gs::peers
