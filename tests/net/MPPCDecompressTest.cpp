/*
 * Feeds hand-made bit streams to MPPCDecompress and compares what comes out, so each code is
 * checked without relying on a compressor. Bits builds a stream code by code, Feed passes one
 * piece to a decoder, and Drain runs a new decoder over a stream cut at given places. A decoder
 * keeps undecoded input and its history between calls, so the tests also look at that kept input,
 * the bit offset and the history position.
 */
#include "net/MPPCDecompress.h"

#include <gtest/gtest.h>

#include "net/NetTestUtil.h"

using Authc::MPPCDecompress;
using Authc::Octets;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Text;
using gs::test::Valid;

namespace {

// MSB-first bit writer for hand-made streams.
class Bits {
public:
    // Appends the low n bits of v, highest first, and returns the object so that codes can be
    // chained.
    Bits& Put(uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
        return *this;
    }
    // From 0x80 up a literal is the bits 10 and the low seven bits, nine in all: 0xC3 becomes 10
    // 1000011.
    Bits& Literal(uint8_t c) { return c < 0x80 ? Put(c, 8) : Put(0x100u | (c & 0x7Fu), 9); }
    Bits& Eob() {
        // The end-of-block code is the short offset form, 1111 and six bits, with offset 0. Zeros
        // then fill the last byte, so the next message starts on a byte boundary.
        Put(0x3C0, 10);
        while (bits.size() % 8) bits.push_back(0);
        return *this;
    }
    Bytes Done() const {
        Bytes out((bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
        return out;
    }

private:
    std::vector<int> bits;
};

Bytes Feed(MPPCDecompress& d, const Bytes& in) {
    Octets o = Oct(in);
    return Valid(d.Update(o));
}

// Everything the decoder can give for in, fed as the given pieces.
Bytes Drain(const Bytes& in, const std::vector<size_t>& cuts) {
    // The cuts must be in ascending order. The rest after the last cut is always fed, even when it
    // is empty.
    MPPCDecompress d;
    Bytes out;
    size_t at = 0;
    for (size_t c : cuts) {
        const Bytes o = Feed(d, Bytes(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(c)));
        out.insert(out.end(), o.begin(), o.end());
        at = c;
    }
    const Bytes o = Feed(d, Bytes(in.begin() + static_cast<long>(at), in.end()));
    out.insert(out.end(), o.begin(), o.end());
    return out;
}

}  // namespace

TEST(MPPCDecompressTest, AbcWithItsEndOfBlockWaiting) {
    MPPCDecompress d;
    Octets in = Oct(Bytes{0x61, 0x62, 0x63, 0xF0, 0x00});
    Octets& out = d.Update(in);
    EXPECT_EQ(&out, &in);
    EXPECT_EQ(Text(out), "abc");
    EXPECT_EQ(Valid(d.LegacyIn()), (Bytes{0x63, 0xF0, 0x00}));
    // The kept bytes start one before the reading position: 0x63 is already decoded, and offset 8
    // points at 0xF0.
    EXPECT_EQ(d.BitOffset(), 8);

    EXPECT_TRUE(Feed(d, Bytes{0x00}).empty());
    EXPECT_EQ(d.HistoryPos(), 3);
    // The end-of-block code is consumed: the bit offset moved past it.
    EXPECT_EQ(Valid(d.LegacyIn()), (Bytes{0xF0, 0x00, 0x00}));
    // The code's 10 bits and 6 bits of padding make 16, which leaves only the new zero byte
    // unread.
    EXPECT_EQ(d.BitOffset(), 16);
}

TEST(MPPCDecompressTest, NineBitLiteral) {
    MPPCDecompress d;
    const Bytes in = Bits().Literal(0xC3).Literal('q').Eob().Done();
    EXPECT_EQ(in[0], 0xA1);  // 10 1000011 ...
    EXPECT_EQ(Feed(d, in), (Bytes{0xC3, 'q'}));
}

TEST(MPPCDecompressTest, OverlappingCopyOfSixX) {
    MPPCDecompress d;
    // After the literal x come 1111 000001 for offset 1, 10 01 for length 4 + 1, and the
    // end-of-block code. The copy reads bytes it has just written, giving 1 + 5 = 6.
    EXPECT_EQ(Feed(d, Bytes{0x78, 0xF0, 0x67, 0xC0}), Bytes(6, 'x'));
}

TEST(MPPCDecompressTest, CopyCodesAndLengths) {
    // One text reached through each offset form and several length codes.
    Bytes plain;
    Bits b;
    for (int i = 0; i < 400; ++i) {
        const auto c = static_cast<uint8_t>((i * 37) % 251);
        plain.push_back(c);
        b.Literal(c);
    }
    const struct {
        uint32_t offset;
        // The offsets lie on both sides of 64 and 320, where the code changes form; 7 and 8 do the
        // same for a length code.
        uint32_t length;
    } copies[] = {{1, 3}, {63, 4}, {64, 7}, {319, 8}, {320, 31}, {400, 64}, {7, 300}, {100, 1024}};
    for (const auto& c : copies) {
        if (c.offset < 64) b.Put((0xFu << 6) | c.offset, 10);
        else if (c.offset < 320) b.Put((0xEu << 8) | (c.offset - 64), 12);
        else b.Put((0x6u << 13) | (c.offset - 320), 16);
        if (c.length == 3) {
            b.Put(0, 1);
        } else {
            // Finds k so that the length lies from 2^(k+1) up to, but not including, 2^(k+2). The
            // code is k ones, a zero and the remainder in k+1 bits: 300 gives k = 7 and 300 - 256
            // = 44 in 8 bits.
            int k = 1;
            while (c.length >= (2u << (k + 1))) ++k;
            b.Put(((1u << k) - 1) << 1, k + 1).Put(c.length - (1u << (k + 1)), k + 1);
        }
        // Goes byte by byte because a copy may be longer than its offset: offset 7 with length 300
        // repeats the last seven bytes.
        for (uint32_t j = 0; j < c.length; ++j) plain.push_back(plain[plain.size() - c.offset]);
    }
    b.Eob();
    MPPCDecompress d;
    EXPECT_EQ(Feed(d, b.Done()), plain);
}

TEST(MPPCDecompressTest, CopyBeyondTheHistoryIsDropped) {
    // a b, then a copy with offset 5 (more than the 2 bytes decoded), then c.
    const Bytes in = Bits().Literal('a').Literal('b').Put((0xFu << 6) | 5, 10).Put(0, 1).Literal('c').Eob().Done();
    MPPCDecompress d;
    EXPECT_EQ(Feed(d, in), (Bytes{'a', 'b'}));
    // Decoding resumes after the dropped copy.
    EXPECT_EQ(Feed(d, Bytes{}), (Bytes{'c'}));
}

TEST(MPPCDecompressTest, LiteralWhileTheHistoryIsFullStops) {
    // Fill the history with copies, never send the end-of-block code, then a
    // literal: it is dropped and nothing is written past the history.
    Bits b;
    b.Literal('z');
    int32_t filled = 1;
    while (filled < 8192) {
        // From 1 byte, two copies of 4095 reach 8191. The one byte left is too short for this
        // length code, so a literal fills it.
        const uint32_t len = std::min<uint32_t>(8192 - static_cast<uint32_t>(filled), 4095);
        if (len < 4) break;
        b.Put((0xFu << 6) | 1, 10);
        int k = 1;
        while (len >= (2u << (k + 1))) ++k;
        b.Put(((1u << k) - 1) << 1, k + 1).Put(len - (1u << (k + 1)), k + 1);
        filled += static_cast<int32_t>(len);
    }
    while (filled < 8192) b.Literal('z'), ++filled;
    b.Literal('!').Literal('?').Eob();
    MPPCDecompress d;
    const Bytes out = Feed(d, b.Done());
    EXPECT_EQ(out, Bytes(8192, 'z'));
    EXPECT_EQ(d.HistoryPos(), 8192);
    // Each later call drops one more literal; the end-of-block code then
    // starts the history over.
    EXPECT_TRUE(Feed(d, Bytes{}).empty());
    // The end-of-block code needs one more byte behind it before it is decoded, as in the first
    // test.
    EXPECT_TRUE(Feed(d, Bytes{0x00}).empty());
    EXPECT_EQ(d.HistoryPos(), 0);
}

TEST(MPPCDecompressTest, InvalidLengthCodeStallsForGood) {
    // Twelve ones stand where a zero should end the length code.
    const Bytes in = Bits().Literal('a').Put((0xFu << 6) | 1, 10).Put(0xFFF, 12).Put(0, 16).Eob().Done();
    MPPCDecompress d;
    EXPECT_EQ(Feed(d, in), (Bytes{'a'}));
    EXPECT_TRUE(d.Stalled());
    EXPECT_TRUE(Feed(d, Bytes(100, 0x11)).empty());
    EXPECT_EQ(d.LegacyIn().Length(), static_cast<int32_t>(in.size()));  // new input is not kept
}

TEST(MPPCDecompressTest, AnySplitGivesTheSameOutput) {
    Bits b;
    const std::string text = "the quick brown fox jumps over the lazy dog; the quick brown fox";
    for (char c : text) b.Literal(static_cast<uint8_t>(c));
    // The text is 64 characters long, so the offset field is 0 and the copy starts at the very
    // beginning. The length is 16 + 4 = 20.
    b.Put((0xEu << 8) | (text.size() - 64), 12).Put(0b1110, 4).Put(4, 4);  // copy 64.. back, length 20
    b.Literal(0xE9).Eob();
    b.Literal('x').Put((0xFu << 6) | 1, 10).Put(0b10, 2).Put(1, 2).Eob();  // second message
    const Bytes in = b.Done();
    const Bytes whole = Drain(in, {});
    ASSERT_GT(whole.size(), text.size());
    for (size_t i = 0; i <= in.size(); ++i) {
        EXPECT_EQ(Drain(in, {i}), whole) << "split at " << i;
        // Cuts at 0, at the end or at the same place twice add empty pieces, which must change
        // nothing.
        for (size_t j = i; j <= in.size(); j += 3) EXPECT_EQ(Drain(in, {i, j}), whole) << i << "," << j;
    }
}
