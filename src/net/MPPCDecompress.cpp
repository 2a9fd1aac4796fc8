#include "net/MPPCDecompress.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Authc {

namespace {

inline uint32_t LoadBE32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v;
}

// Appends n bytes to out, growing the storage geometrically (Insert alone
// would grow it to the exact length on every append).
inline void Emit(Octets& out, const uint8_t* p, int32_t n) {
    if (n <= 0) return;
    const int32_t need = out.Length() + n;
    if (out.Capacity() < need) out.Resize(std::max(need, out.Capacity() * 2));
    out.Insert(p, n);
}

}  // namespace

Octets& MPPCDecompress::Update(Octets& input) {
    constexpr int32_t H = MPPC_HIST_LEN;

    // Step 1: carry the new input over. Three spare bytes keep a 4-byte fetch
    // at any valid byte inside the storage; they are never taken as input.
    if (!stalled && input.Length() > 0) {
        const int32_t need = legacyIn.Length() + input.Length() + 3;
        if (legacyIn.Capacity() < need) legacyIn.Resize(std::max(need, legacyIn.Capacity() + legacyIn.Capacity() / 2));
        legacyIn.Insert(input.Buffer(), input.Length());
    }
    if (legacyIn.Capacity() < legacyIn.Length() + 3) legacyIn.Resize(legacyIn.Length() + 3);
    blen_total = int64_t{8} * legacyIn.Length() - l;

    // Step 2: input becomes the output.
    rptr = 0;
    blen = 7;
    input.Clear();

    // The loop runs on locals; the fields get their values back at the end.
    const uint8_t* in = legacyIn.Buffer();
    uint8_t* const h = history;
    const int64_t total = blen_total;
    int64_t bl = blen;
    int32_t r = 0;
    int32_t bits = l;
    int32_t hp = hptr;
    int32_t start = hp;
    int32_t al = 0, ar = 0;

    // Pass n bits of the current token, or roll the token back and stop.
#define GS_PASS(n)            \
    {                         \
        const int32_t n_ = n; \
        bits += n_;           \
        bl += n_;             \
        if (bl >= total) {    \
            bits = al;        \
            r = ar;           \
            goto done;        \
        }                     \
    }

    while (bl < total) {
        al = bits;
        ar = r;
        r += bits >> 3;
        bits &= 7;
        uint32_t w = LoadBE32(in + r) << bits;
        int32_t off;
        if ((w & 0x80000000u) == 0) {
            GS_PASS(8)
            if (hp == H) goto done;  // history full: drop the literal, stop
            h[hp++] = static_cast<uint8_t>(w >> 24);
            continue;
        }
        if ((w & 0x40000000u) == 0) {
            GS_PASS(9)
            if (hp == H) goto done;
            h[hp++] = static_cast<uint8_t>(0x80 | ((w >> 23) & 0x7F));
            continue;
        }
        if ((w & 0xF0000000u) == 0xF0000000u) {
            off = static_cast<int32_t>((w >> 22) & 0x3F);
            if (off == CTRL_OFF_EOB) {
                GS_PASS(10)
                if (bits & 7) GS_PASS(8 - (bits & 7))
                Emit(input, h + start, hp - start);
                start = hp;
                if (hp == H) hp = start = 0;
                continue;
            }
            GS_PASS(10)
        } else if ((w & 0xF0000000u) == 0xE0000000u) {
            off = 64 + static_cast<int32_t>((w >> 20) & 0xFF);
            GS_PASS(12)
        } else {
            off = 320 + static_cast<int32_t>((w >> 16) & 0x1FFF);
            GS_PASS(16)
        }

        // The length code follows the offset.
        r += bits >> 3;
        bits &= 7;
        w = LoadBE32(in + r) << bits;
        const int ones = std::countl_one(w);
        int32_t len;
        if (ones == 0) {
            len = 3;
            GS_PASS(1)
        } else if (ones < 12) {
            const int vbits = ones + 1;
            len = static_cast<int32_t>((1u << vbits) + ((w << vbits) >> (32 - vbits)));
            GS_PASS(2 * vbits)
        } else {
            // Not a length. Whole, it can never be decoded; cut short by the
            // end of the input so far, it may be a pause (the pass rolls back).
            GS_PASS(12)
            stalled = true;
            bits = al;
            r = ar;
            goto done;
        }
        if (hp < off || hp + len > H) goto done;  // the copy token is dropped

        uint8_t* d = h + hp;
        const uint8_t* s = d - off;
        if (off >= 8 && hp + len + 8 <= H) {
            // Chunks of 8: with off >= 8 each chunk reads only bytes that are
            // final by then. The last chunk may run past len, never past the
            // history; bytes beyond hptr are rewritten before they are output.
            uint8_t* const end = d + len;
            do {
                std::memcpy(d, s, 8);
                d += 8;
                s += 8;
            } while (d < end);
        } else if (off >= len) {
            std::memcpy(d, s, static_cast<size_t>(len));
        } else if (off == 1) {
            std::memset(d, *s, static_cast<size_t>(len));
        } else {
            for (int32_t j = 0; j < len; ++j) d[j] = s[j];
        }
        hp += len;
    }
#undef GS_PASS

done:
    Emit(input, h + start, hp - start);

    // Step 8: drop the consumed bytes; the bit offset carries over.
    rptr = r;
    l = bits;
    blen = bl;
    adjust_l = al;
    adjust_rptr = ar;
    hptr = hp;
    legacyIn.Erase(0, rptr);
    rptr = 0;
    return input;
}

}  // namespace Authc
