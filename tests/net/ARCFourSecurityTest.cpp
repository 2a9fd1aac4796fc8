/*
 * Checks the cipher against a fixed vector, against the same data in two blocks and against
 * nettle's arcfour for random input. Update works in place and carries the keystream on from call
 * to call, so each comparison starts from a new object or a new SetParameter.
 */
#include "net/ARCFourSecurity.h"

#include <gtest/gtest.h>
#include <nettle/arcfour.h>

#include <random>
#include <stdexcept>

#include "net/NetTestUtil.h"

using Authc::ARCFourSecurity;
using Authc::Octets;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Valid;

TEST(ARCFourSecurityTest, NeverKeyedLeavesDataUnchanged) {
    ARCFourSecurity rc4;
    Octets data = Oct(Bytes{1, 2, 3, 0xFF});
    // The addresses are compared: Update returns the very object it was given, not a copy.
    EXPECT_EQ(&rc4.Update(data), &data);
    EXPECT_EQ(Valid(data), (Bytes{1, 2, 3, 0xFF}));
}

TEST(ARCFourSecurityTest, KnownVectorWholeAndInTwoBlocks) {
    const Bytes expected = {0xB2, 0x39, 0x63, 0x05, 0xF0, 0x3D, 0xC0, 0x27};
    ARCFourSecurity whole;
    whole.SetParameter(Oct(Bytes{1, 2, 3, 4, 5}));
    // Zeros show the bare keystream, since the cipher XORs it with the data.
    Octets eight = Oct(Bytes(8, 0));
    EXPECT_EQ(Valid(whole.Update(eight)), expected);

    ARCFourSecurity split;
    split.SetParameter(Oct(Bytes{1, 2, 3, 4, 5}));
    Octets a = Oct(Bytes(4, 0)), empty, b = Oct(Bytes(4, 0));
    split.Update(a);
    split.Update(empty);  // consumes no keystream
    split.Update(b);
    Bytes both = Valid(a);
    const Bytes tail = Valid(b);
    both.insert(both.end(), tail.begin(), tail.end());
    EXPECT_EQ(both, expected);
}

TEST(ARCFourSecurityTest, SetParameterRestartsTheKeystream) {
    ARCFourSecurity rc4;
    rc4.SetParameter(Oct(Bytes{1, 2, 3, 4, 5}));
    // Moves the keystream on by 100 bytes, so the first byte below matches only if keying again
    // starts it over.
    Octets junk = Oct(Bytes(100, 0));
    rc4.Update(junk);
    rc4.SetParameter(Oct(Bytes{1, 2, 3, 4, 5}));
    Octets eight = Oct(Bytes(8, 0));
    EXPECT_EQ(Valid(rc4.Update(eight))[0], 0xB2);
    EXPECT_THROW(rc4.SetParameter(Octets()), std::invalid_argument);
}

TEST(ARCFourSecurityTest, MatchesNettleForRandomKeysAndBlocks) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        // Key lengths run from 1 to 256, the most RC4 can use. The fixed seed makes a failing
        // round repeatable.
        Bytes key(1 + rng() % 256);
        for (auto& k : key) k = static_cast<uint8_t>(rng());
        Bytes plain(1 + rng() % 3000);
        for (auto& p : plain) p = static_cast<uint8_t>(rng());

        arcfour_ctx ref;
        arcfour_set_key(&ref, key.size(), key.data());
        Bytes expected(plain.size());
        arcfour_crypt(&ref, plain.size(), expected.data(), plain.data());

        ARCFourSecurity ours;
        ours.SetParameter(Oct(key));
        Bytes got;
        for (size_t at = 0; at < plain.size();) {
            // May be 0, so empty blocks are mixed in; the loop then just draws again. With 2900 of
            // 3000 bytes done, at most 100 are taken.
            const size_t n = std::min(plain.size() - at, static_cast<size_t>(rng() % 300));
            Octets block(plain.data() + at, static_cast<int32_t>(n));
            const Bytes out = Valid(ours.Update(block));
            got.insert(got.end(), out.begin(), out.end());
            at += n;
        }
        EXPECT_EQ(got, expected) << "round " << round;
    }
}
