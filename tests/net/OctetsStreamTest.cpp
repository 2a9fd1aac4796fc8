/*
 * Exercises the stream's number, string and byte-array encodings by comparing written bytes with
 * literal lists and then reading them back. Writing appends at the end while reading advances a
 * separate position, so one stream object serves a whole round trip. Malformed or cut input is
 * laid down byte by byte, either through Over or straight into the stream's storage. A failed read
 * must throw with an exact message and put the position back where the read began, even when a
 * count had already been consumed.
 */
#include "net/OctetsStream.h"

#include <gtest/gtest.h>

#include <functional>

#include "net/NetTestUtil.h"

using Authc::MarshalException;
using Authc::Octets;
using Authc::OctetsStream;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Valid;

namespace {

// Reading starts at position 0 and the stream's length is the size of b, so a test can leave out
// bytes to cut a value short.
OctetsStream Over(const Bytes& b) { return OctetsStream(Oct(b)); }

// Runs a read that must fail; returns its message.
std::string FailMessage(const std::function<void()>& read) {
    // Only MarshalException counts as the expected failure; another exception type passes through
    // and fails the test by itself.
    try {
        read();
    } catch (const MarshalException& e) {
        return e.what();
    }
    // ADD_FAILURE doesn't stop the test, so the empty string returned next makes the caller's
    // message comparison fail as well.
    ADD_FAILURE() << "the read did not fail";
    return {};
}

}  // namespace

TEST(OctetsStreamTest, CompactUInt32Forms) {
    // The values sit on both sides of each size step. One byte holds up to 0x7F; two bytes carry
    // the marker 0x80 in the lead, so 0x3FFF becomes BF FF; four bytes carry 0xC0, so 0x4000
    // becomes C0 00 40 00; from 0x20000000 on, a lead of E0 is followed by the full four-byte
    // value.
    const struct {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0x00, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x80, 0x80}},
        {0x3FFF, {0xBF, 0xFF}},
        {0x4000, {0xC0, 0x00, 0x40, 0x00}},
        {0x1FFFFFFF, {0xDF, 0xFF, 0xFF, 0xFF}},
        {0x20000000, {0xE0, 0x20, 0x00, 0x00, 0x00}},
        {0xFFFFFFFF, {0xE0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        OctetsStream s;
        s.CompactUInt32(c.value);
        EXPECT_EQ(Valid(s.Octets()), c.bytes) << std::hex << c.value;
        EXPECT_EQ(s.UncompactUInt32(), c.value);
        // The reader must use up exactly what was written, or the next value in a stream would
        // start at the wrong byte.
        EXPECT_EQ(s.Position(), s.Length());
    }
}

TEST(OctetsStreamTest, UncompactAcceptsLongerForms) {
    // Dropping the 0x80 marker from 81 00 leaves 01 00, which is 0x100.
    EXPECT_EQ(Over({0x81, 0x00}).UncompactUInt32(), 0x100u);
    // In the five-byte form the low bits of the lead byte don't count: F3 reads like E0, and the
    // value is the four bytes after it.
    EXPECT_EQ(Over({0xF3, 0x00, 0x00, 0x00, 0x05}).UncompactUInt32(), 5u);
    // The reader doesn't insist on the shortest form: 1 would fit in one byte but is accepted in
    // four.
    EXPECT_EQ(Over({0xC0, 0x00, 0x00, 0x01}).UncompactUInt32(), 1u);
}

TEST(OctetsStreamTest, UncompactFailuresKeepThePosition) {
    // The lead C0 announces four bytes and only one is there. The message ends in 2 here and in 1
    // for the empty stream below, where even the lead byte is missing.
    OctetsStream cut = Over({0xC0});
    EXPECT_EQ(FailMessage([&] { cut.UncompactUInt32(); }), "UncompactUInt32 2");
    EXPECT_EQ(cut.Position(), 0);

    // A good value is read first so that the expected position is 1; a reader that reset to 0 on
    // failure would be caught. E0 then needs four more bytes and finds three.
    OctetsStream five = Over({0x01, 0xE0, 0, 0, 0});
    EXPECT_EQ(five.UncompactUInt32(), 1u);
    EXPECT_EQ(FailMessage([&] { five.UncompactUInt32(); }), "UncompactUInt32 2");
    EXPECT_EQ(five.Position(), 1);

    OctetsStream empty;
    EXPECT_EQ(FailMessage([&] { empty.UncompactUInt32(); }), "UncompactUInt32 1");
}

TEST(OctetsStreamTest, FixedWidthEncodings) {
    OctetsStream s;
    s.MarshalInt32(-2);
    s.MarshalFloat(1.0f);
    s.MarshalShort(-3);
    s.MarshalUInt16(0xABCD);
    s.MarshalUInt32(0x01020304);
    s.MarshalInt64(-1);
    s.MarshalUInt64(0x0102030405060708ull);
    s.MarshalByte(0x7E);
    s.MarshalChar(0x41);
    // All widths are big-endian with no padding: -2 is FF FF FF FE, 1.0f is its IEEE 754 pattern
    // 3F 80 00 00, and -3 as a short is FF FD. The total is 34 bytes.
    EXPECT_EQ(Valid(s.Octets()), (Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0x80, 0x00, 0x00, 0xFF, 0xFD, 0xAB, 0xCD, 1, 2,
                                        3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7,
                                        8, 0x7E, 0x41}));
    EXPECT_EQ(s.UnmarshalInt32(), -2);
    EXPECT_EQ(s.UnmarshalFloat(), 1.0f);
    EXPECT_EQ(s.UnmarshalShort(), -3);
    EXPECT_EQ(s.UnmarshalUInt16(), 0xABCD);
    EXPECT_EQ(s.UnmarshalUInt32(), 0x01020304u);
    EXPECT_EQ(s.UnmarshalInt64(), -1);
    EXPECT_EQ(s.UnmarshalUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(s.UnmarshalByte(), 0x7E);
    EXPECT_EQ(s.UnmarshalChar(), 0x41);
    EXPECT_EQ(s.Position(), s.Length());
}

TEST(OctetsStreamTest, ShortReadsFailWithTheirNamesAndKeepThePosition) {
    const struct {
        const char* name;
        int need;
        std::function<void(OctetsStream&)> read;
    } reads[] = {
        {"UnmarshalByte", 1, [](OctetsStream& s) { s.UnmarshalByte(); }},
        {"UnmarshalChar", 1, [](OctetsStream& s) { s.UnmarshalChar(); }},
        {"UnmarshalShort", 2, [](OctetsStream& s) { s.UnmarshalShort(); }},
        {"UnmarshalUInt16", 2, [](OctetsStream& s) { s.UnmarshalUInt16(); }},
        {"UnmarshalInt32", 4, [](OctetsStream& s) { s.UnmarshalInt32(); }},
        {"UnmarshalUInt32", 4, [](OctetsStream& s) { s.UnmarshalUInt32(); }},
        {"UnmarshalFloat", 4, [](OctetsStream& s) { s.UnmarshalFloat(); }},
        {"UnmarshalInt64", 8, [](OctetsStream& s) { s.UnmarshalInt64(); }},
        {"UnmarshalUInt64", 8, [](OctetsStream& s) { s.UnmarshalUInt64(); }},
    };
    for (const auto& r : reads) {
        // One byte consumed first, then one byte too few left. Spare capacity
        // past the length must not count.
        Octets o(64);
        // With need bytes stored and one consumed, need - 1 are left: three for a four-byte read,
        // none for a one-byte read.
        const Bytes bytes(static_cast<size_t>(r.need), 0x11);
        o.Insert(bytes.data(), r.need);
        OctetsStream s(o);
        s.UnmarshalByte();
        EXPECT_EQ(FailMessage([&] { r.read(s); }), r.name);
        EXPECT_EQ(s.Position(), 1) << r.name;
    }
}

TEST(OctetsStreamTest, StreamSeesTheLengthAtConstruction) {
    Octets x(8);
    const uint8_t old[] = {1, 2, 3, 4, 5, 6, 7, 8};
    x.Insert(old, 8);
    x.Length(3);  // older bytes stay in the spare capacity
    OctetsStream s(x);
    EXPECT_EQ(s.Length(), 3);
    // The stream works on the same storage as x but keeps a length of its own, taken when it was
    // built.
    EXPECT_EQ(s.Octets().Buffer(), x.Buffer());
    // Five older bytes lie behind the three valid ones, and a reader that checked the capacity
    // would return a number made partly of them.
    EXPECT_EQ(FailMessage([&] { s.UnmarshalInt32(); }), "UnmarshalInt32");
    x.Length(8);
    EXPECT_EQ(s.Length(), 3);
}

TEST(OctetsStreamTest, Strings) {
    OctetsStream s;
    s.MarshalString("");
    s.MarshalString("\xE4\xBD\xA0\xE5\xA5\xBD");  // two characters, six UTF-8 bytes
    // The count is two bytes, big-endian, and counts UTF-8 bytes rather than characters; the empty
    // string is just the count 0 0.
    EXPECT_EQ(Valid(s.Octets()), (Bytes{0, 0, 0, 6, 0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD}));
    EXPECT_EQ(s.UnmarshalString(), "");
    EXPECT_EQ(s.UnmarshalString(), "\xE4\xBD\xA0\xE5\xA5\xBD");

    OctetsStream big;
    // The count is a signed 16-bit number, so 32767 is the longest text. The refused write must
    // leave nothing behind, or the read below would take its count for that of the next string.
    EXPECT_THROW(big.MarshalString(std::string(32768, 'a')), MarshalException);
    big.MarshalString(std::string(32767, 'a'));
    EXPECT_EQ(big.UnmarshalString().size(), 32767u);
}

TEST(OctetsStreamTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    // An incomplete but so far valid sequence gives one replacement, as E4 BD does. Bytes that
    // can't belong to a valid sequence give one each: C0 80 gives two, ED A0 80 three, and F4 90
    // 80 80, which is above U+10FFFF, four.
    const struct {
        Bytes in;
        std::string out;
    } cases[] = {
        {{'a', 0xFF, 'b'}, "a" + r + "b"},
        {{0xC3, 0xA9}, "\xC3\xA9"},
        {{0xC3}, r},
        {{0xE4, 0xBD}, r},                // truncated sequence: one replacement
        {{0xE4, 0xBD, 'x'}, r + "x"},
        {{0xC0, 0x80}, r + r},            // overlong
        {{0xED, 0xA0, 0x80}, r + r + r},  // surrogate
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
        {{0xF4, 0x90, 0x80, 0x80}, r + r + r + r},
    };
    for (const auto& c : cases) {
        OctetsStream s;
        // Count and raw bytes are put in separately, so the reader meets the invalid bytes just as
        // listed.
        s.MarshalShort(static_cast<int16_t>(c.in.size()));
        s.Octets().Insert(c.in.data(), static_cast<int32_t>(c.in.size()));
        EXPECT_EQ(s.UnmarshalString(), c.out);
    }
}

TEST(OctetsStreamTest, StringFailures) {
    // One byte can't hold the two-byte count, and the name of the inner read is appended to that
    // of the outer one.
    OctetsStream one = Over({0x00});
    EXPECT_EQ(FailMessage([&] { one.UnmarshalString(); }), "UnmarshalString UnmarshalShort");
    EXPECT_EQ(one.Position(), 0);

    // After the leading 07, the count 00 05 asks for five bytes and two remain. The message gives
    // _pos = 1, the place before the count, which is also where the position returns.
    OctetsStream shortText = Over({0x07, 0x00, 0x05, 'a', 'b'});
    shortText.UnmarshalByte();
    EXPECT_EQ(FailMessage([&] { shortText.UnmarshalString(); }), "UnmarshalString _pos = 1, length = 5, _data.Length = 5");
    EXPECT_EQ(shortText.Position(), 1);

    // FF FE is -2 as a signed count and must be refused before it is used as a size.
    OctetsStream negative = Over({0xFF, 0xFE, 'a', 'b'});
    EXPECT_EQ(FailMessage([&] { negative.UnmarshalString(); }), "UnmarshalString _pos = 0, length = -2, _data.Length = 4");
    EXPECT_EQ(negative.Position(), 0);
}

TEST(OctetsStreamTest, OctetsCountsAreNotSymmetric) {
    OctetsStream s;
    // MarshalOctets writes a fixed four-byte count, while UnmarshalOctets() expects a compact one.
    // Reading 0 0 0 3 back that way would give a count of 0, so the two aren't a pair.
    s.MarshalOctets(Oct(Bytes{9, 8, 7}));
    EXPECT_EQ(Valid(s.Octets()), (Bytes{0, 0, 0, 3, 9, 8, 7}));

    OctetsStream compact = Over({0x03, 9, 8, 7, 6});
    Octets got = compact.UnmarshalOctets();
    EXPECT_EQ(Valid(got), (Bytes{9, 8, 7}));
    EXPECT_NE(got.Buffer(), compact.Octets().Buffer() + 1);  // a copy
    EXPECT_EQ(compact.Position(), 4);
    // The overload with a length reads no count of its own: the one byte left is taken as data.
    EXPECT_EQ(Valid(compact.UnmarshalOctets(1)), (Bytes{6}));
    // A length of 0 is fine even at the end of the stream, unlike UnmarshalByteArray(0), which
    // fails in the next test.
    EXPECT_EQ(compact.UnmarshalOctets(0).Length(), 0);
}

TEST(OctetsStreamTest, OctetsAndByteArrayFailures) {
    OctetsStream s = Over({0x05, 1, 2});
    EXPECT_EQ(FailMessage([&] { s.UnmarshalOctets(); }), "UnmarshalOctets _pos = 0, length = 5, _data.Length = 3");
    EXPECT_EQ(s.Position(), 0);

    // The compact count reads as 0xFFFFFFFF and turns into -1 as a signed length.
    OctetsStream negative = Over({0xE0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(FailMessage([&] { negative.UnmarshalOctets(); }), "UnmarshalOctets _pos = 0, length = -1, _data.Length = 5");
    EXPECT_EQ(negative.Position(), 0);

    // The count itself is cut short. Here the inner name comes without the number that a direct
    // call of UncompactUInt32 adds.
    OctetsStream noCount = Over({0xC0, 0x00});
    EXPECT_EQ(FailMessage([&] { noCount.UnmarshalOctets(); }), "UnmarshalOctets UncompactUInt32");
    EXPECT_EQ(noCount.Position(), 0);

    OctetsStream three = Over({1, 2, 3});
    three.UnmarshalByte();
    EXPECT_EQ(FailMessage([&] { three.UnmarshalOctets(3); }), "UnmarshalOctets _pos = 1, length = 3, _data.Length = 3");
    EXPECT_EQ(FailMessage([&] { three.UnmarshalOctets(-1); }), "UnmarshalOctets _pos = 1, length = -1, _data.Length = 3");
    EXPECT_EQ(FailMessage([&] { three.UnmarshalByteArray(0); }), "UnmarshalByteArray _pos = 1, length = 0, _data.Length = 3");
    EXPECT_EQ(FailMessage([&] { three.UnmarshalByteArray(3); }), "UnmarshalByteArray _pos = 1, length = 3, _data.Length = 3");
    EXPECT_EQ(three.Position(), 1);
    // After four refused reads the two remaining bytes can still be taken.
    EXPECT_EQ(three.UnmarshalByteArray(2), (Bytes{2, 3}));
}

TEST(OctetsStreamTest, MarshalAppendsWhateverTheReadPosition) {
    OctetsStream s = Over({1, 2});
    EXPECT_EQ(s.UnmarshalByte(), 1);
    s.MarshalByte(3);
    EXPECT_EQ(Valid(s.Octets()), (Bytes{1, 2, 3}));
    EXPECT_EQ(s.Position(), 1);
    // The two-byte read spans an original byte and the appended one, 02 and 03.
    EXPECT_EQ(s.UnmarshalUInt16(), 0x0203);
}
