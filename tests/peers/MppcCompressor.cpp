/*
 * Turns messages into a bit stream of literals and back-references, matching against a history
 * that outlives each call. Compress copies input into that history, HashUpTo links earlier
 * positions into chains, and the longest match found goes out through Copy, or a single byte
 * through Literal. Both write through PutBits, and EndBlock flushes the bits still pending, so a
 * message starts and ends on a byte boundary.
 */
#include "peers/MppcCompressor.h"

#include <algorithm>
#include <cstring>

namespace gs::peers {

namespace {

inline uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - 13);
}

}  // namespace

MppcCompressor::MppcCompressor() {
    std::memset(history, 0, sizeof history);
    ResetHistory();
}

// The old bytes may stay in place: with the heads at -1 no chain reaches them, and a prev entry is
// written before a head leads to it.
void MppcCompressor::ResetHistory() {
    hptr = 0;
    hashed = 0;
    std::fill(std::begin(head), std::end(head), -1);
}

// value must fit in n bits, or it would spill into the pending ones. At most 7 bits wait between
// calls; bits already sent linger higher up in acc and the cast drops them.
void MppcCompressor::PutBits(uint32_t value, int n, std::vector<uint8_t>& out) {
    acc = (acc << n) | value;
    nbits += n;
    while (nbits >= 8) {
        nbits -= 8;
        out.push_back(static_cast<uint8_t>(acc >> nbits));
    }
}

void MppcCompressor::EndBlock(std::vector<uint8_t>& out) {
    PutBits(0x3C0, 10, out);  // 1111 000000
    if (nbits > 0) PutBits(0, 8 - nbits, out);
}

void MppcCompressor::Literal(uint8_t c, std::vector<uint8_t>& out) {
    if (c < 0x80) PutBits(c, 8, out);
    else PutBits(0x100u | (c & 0x7Fu), 9, out);  // 10 + 7 bits
}

void MppcCompressor::Copy(int32_t offset, int32_t length, std::vector<uint8_t>& out) {
    const auto off = static_cast<uint32_t>(offset);
    // Offset 0 would produce the end-of-block code, so a copy needs at least 1. Offset 100 becomes
    // 1110, then 100 - 64 = 36 in 8 bits.
    if (off < 64) PutBits((0xFu << 6) | off, 10, out);
    else if (off < 320) PutBits((0xEu << 8) | (off - 64), 12, out);
    else PutBits((0x6u << 13) | (off - 320), 16, out);

    const auto len = static_cast<uint32_t>(length);
    if (len == 3) {
        PutBits(0, 1, out);
        return;
    }
    // k ones and a zero, then k + 1 bits of len - 2^(k+1), for 2^(k+1) <= len < 2^(k+2).
    int k = 1;
    while (len >= (2u << (k + 1))) ++k;
    // Length 10 gives k = 2: the prefix 110, then 10 - 8 = 2 as 010.
    PutBits(((1u << k) - 1) << 1, k + 1, out);
    PutBits(len - (1u << (k + 1)), k + 1, out);
}

// A hash reads three bytes, so the last two positions before end wait until a later call brings
// more data.
void MppcCompressor::HashUpTo(int32_t pos, int32_t end) {
    for (; hashed < pos && hashed + 2 < end; ++hashed) {
        const uint32_t h = Hash3(history + hashed);
        prev[hashed] = head[h];
        head[h] = hashed;
    }
}

void MppcCompressor::Compress(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
    size_t p = 0;
    while (p < n) {
        if (hptr == kHistory) {
            EndBlock(out);
            ResetHistory();
        }
        // The message bytes go into the history ahead of the cursor, so that
        // matching (overlapping copies too) works on the history alone.
        const auto avail = static_cast<int32_t>(std::min<size_t>(n - p, static_cast<size_t>(kHistory - hptr)));
        std::memcpy(history + hptr, data + p, static_cast<size_t>(avail));
        const int32_t end = hptr + avail;
        while (hptr < end) {
            int32_t bestLen = 0, bestOff = 0;
            const int32_t maxLen = std::min(end - hptr, 8191);
            if (matching && maxLen >= 3) {
                HashUpTo(hptr, end);
                int32_t cand = head[Hash3(history + hptr)];
                for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev[cand]) {
                    // A candidate that differs at index bestLen cannot beat the current match.
                    if (history[cand + bestLen] != history[hptr + bestLen]) continue;
                    int32_t len = 0;
                    while (len < maxLen && history[cand + len] == history[hptr + len]) ++len;
                    if (len > bestLen) {
                        bestLen = len;
                        bestOff = hptr - cand;
                        if (len == maxLen) break;
                    }
                }
            }
            if (bestLen >= 3) {
                Copy(bestOff, bestLen, out);
                hptr += bestLen;
            } else {
                Literal(history[hptr], out);
                ++hptr;
            }
        }
        p += static_cast<size_t>(avail);
    }
    // One end-of-block code both ends the message and, at a full history,
    // starts it over.
    EndBlock(out);
    if (hptr == kHistory) ResetHistory();
}

Authc::Octets& MppcCompressor::Update(Authc::Octets& o) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(o.Length()) + 8);
    Compress(o.Buffer(), static_cast<size_t>(o.Length()), out);
    // Compress reads from o's buffer, so o is emptied only afterwards.
    o.Clear();
    o.Insert(out.data(), static_cast<int32_t>(out.size()));
    return o;
}

}  // namespace gs::peers
