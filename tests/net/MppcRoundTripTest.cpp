// Our compressor against our decompressor: multi-message streams, history
// wrap-around, arbitrary splits of the compressed stream.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "net/MPPCDecompress.h"
#include "net/NetTestUtil.h"
#include "peers/MppcCompressor.h"

using Authc::MPPCDecompress;
using Authc::Octets;
using gs::peers::MppcCompressor;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Valid;

namespace {

// Builds n bytes that depend only on n and the seed, so a failure repeats. Repeated words give the
// compressor matches, and about one word in seven is followed by a random byte.
Bytes Text(size_t n, uint32_t seed) {
    static const char* words[] = {"login ", "battle ", "reward ", "guild ", "chat ", "item ", "quest ", "hero ",
                                  "level ", "gold ", "\xE5\x9F\x8E ", "\n"};
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < n) {
        const char* w = words[rng() % std::size(words)];
        out.insert(out.end(), w, w + std::strlen(w));
        if (rng() % 7 == 0) out.push_back(static_cast<uint8_t>(rng()));
    }
    out.resize(n);
    return out;
}

// Random bytes hardly repeat, so these messages consist mostly of literals.
Bytes Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

}  // namespace

TEST(MppcRoundTripTest, EveryMessageComesOutWhole) {
    MppcCompressor c;
    MPPCDecompress d;
    // One compressor and one decompressor handle the whole list, so each message builds on the
    // history of those before it. The sizes include nothing, a single byte and more than the 8192
    // bytes of history.
    const std::vector<Bytes> messages = {Text(100, 1), Bytes(), Random(50, 2), Text(3000, 3), Bytes(5000, 'a'),
                                         Text(20000, 4), Random(9000, 5), Text(8192, 6), Bytes{1}};
    size_t total = 0;
    for (const auto& m : messages) {
        Octets o = Oct(m);
        c.Update(o);
        EXPECT_EQ(Valid(d.Update(o)), m) << "message of " << m.size() << " bytes after " << total;
        total += m.size();
    }
}

TEST(MppcRoundTripTest, CompressesText) {
    MppcCompressor c;
    std::vector<uint8_t> out;
    const Bytes text = Text(64 * 1024, 9);
    c.Compress(text.data(), text.size(), out);
    EXPECT_LT(out.size(), text.size() / 2);
}

TEST(MppcRoundTripTest, LiteralsOnly) {
    MppcCompressor c;
    c.SetMatching(false);
    MPPCDecompress d;
    const Bytes all = [] {
        Bytes b;
        // With 10240 bytes, literals alone run past the end of the history, and each byte value
        // occurs 40 times.
        for (int i = 0; i < 256 * 40; ++i) b.push_back(static_cast<uint8_t>(i));
        return b;
    }();
    Octets o = Oct(all);
    c.Update(o);
    EXPECT_EQ(Valid(d.Update(o)), all);
}

TEST(MppcRoundTripTest, HistoryFullAtTheMessageEnd) {
    // Messages that end exactly at the history's end, and ones that straddle it.
    for (size_t first : {size_t{8192}, size_t{8191}, size_t{4096}, size_t{8000}}) {
        // A new pair for each size, so that the first message starts at position 0 of the history.
        MppcCompressor c;
        MPPCDecompress d;
        for (int round = 0; round < 4; ++round) {
            // For 8000 the second message has 192 + 300 = 492 bytes, of which 192 fill the history
            // and the rest lie beyond it. For 8192 the first message fills it exactly.
            const Bytes m = Text(round == 0 ? first : 8192 - first + 300 * static_cast<size_t>(round),
                                 static_cast<uint32_t>(round));
            Octets o = Oct(m);
            c.Update(o);
            EXPECT_EQ(Valid(d.Update(o)), m) << first << " round " << round;
        }
    }
}

TEST(MppcRoundTripTest, ArbitrarySplitsOfTheCompressedStream) {
    MppcCompressor c;
    std::vector<uint8_t> stream;
    Bytes plain;
    for (uint32_t i = 0; i < 12; ++i) {
        const Bytes m = i % 3 == 2 ? Random(700, i) : Text(1500 + 900 * i, i);
        // Compress appends to the stream, so the messages lie end to end with nothing to tell the
        // loop below where one stops.
        c.Compress(m.data(), m.size(), stream);
        plain.insert(plain.end(), m.begin(), m.end());
    }
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        MPPCDecompress d;
        Bytes out;
        for (size_t at = 0; at < stream.size();) {
            // The first 20 rounds use pieces of 0 to 8 bytes, which often cut through a code;
            // later ones go up to 1999. An empty piece is fed as well and only repeats the loop.
            const size_t n = std::min(stream.size() - at, static_cast<size_t>(rng() % (round < 20 ? 9 : 2000)));
            Octets o(stream.data() + at, static_cast<int32_t>(n));
            const Bytes got = Valid(d.Update(o));
            out.insert(out.end(), got.begin(), got.end());
            at += n;
        }
        // Only the total is compared, because the output of one piece may depend on bytes that
        // come with the next.
        EXPECT_EQ(out, plain) << "round " << round;
    }
}
