/*
 * Covers the framing of records on a byte stream, from encoding a type and its data to cutting
 * frames out of a receive buffer. A frame is a two-byte type count, the type text, a four-byte
 * data count and the data. Cut appends complete records to a vector, removes their bytes from the
 * buffer and leaves an unfinished tail for the next call. Its result is empty when all went well,
 * even if a frame is still incomplete, and holds a message once a count can't be right.
 */
#include "net/Protocol.h"

#include <gtest/gtest.h>

#include "net/MarshalException.h"
#include "net/NetTestUtil.h"

using Authc::Octets;
using Authc::Protocol;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Text;
using gs::test::Valid;

namespace {

// Gives the wire bytes as a plain vector, which tests can join and split freely.
Bytes Frame(const Protocol& p) { return Valid(p.Encode()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Plays the part of a receive: new bytes go behind whatever Cut left in the buffer.
void Append(Octets& buffer, const Bytes& b) { buffer.Insert(b.data(), static_cast<int32_t>(b.size())); }

}  // namespace

TEST(ProtocolTest, KeepAliveFramesAs31Bytes) {
    const Bytes frame = Frame(Protocol::KeepAlive());
    // 0x19 is 25, the length of the type text; with the two counts that makes 2 + 25 + 4 = 31
    // bytes.
    Bytes expected = {0x00, 0x19};
    for (char c : std::string_view("Protocol.Common.KeepAlive")) expected.push_back(static_cast<uint8_t>(c));
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(frame.size(), 31u);
    EXPECT_EQ(frame, expected);
}

TEST(ProtocolTest, EmptyTypeWithThreeDataBytes) {
    // An empty type still has its count, so the data count starts at the third byte.
    EXPECT_EQ(Frame(Protocol("", Oct(Bytes{7, 8, 9}))), (Bytes{0, 0, 0, 0, 0, 3, 7, 8, 9}));
}

TEST(ProtocolTest, EncodeToAppends) {
    Octets out = Oct(Bytes{0xAA});
    Protocol("x", Oct(Bytes{1})).EncodeTo(out);
    // The byte already in the buffer stays in front; the frame doesn't replace it.
    EXPECT_EQ(Valid(out), (Bytes{0xAA, 0, 1, 'x', 0, 0, 0, 1, 1}));
    // 40000 doesn't fit the signed 16-bit type count, whose largest value is 32767.
    EXPECT_THROW(Protocol(std::string(40000, 'a'), Octets()).Encode(), Authc::MarshalException);
}

TEST(ProtocolTest, OneAndAHalfFrames) {
    const Bytes first = Frame(Protocol("Game.Hello", Oct("payload")));
    const Bytes second = Frame(Protocol("Game.World", Oct(Bytes{1, 2, 3, 4})));
    // The second frame is 2 + 10 + 4 + 4 = 20 bytes, so the cut at 10 falls inside its type text,
    // before the data count.
    const size_t half = second.size() / 2;

    Octets buffer;
    Append(buffer, Concat({first, Bytes(second.begin(), second.begin() + static_cast<long>(half))}));
    std::vector<Protocol> records;
    // Waiting for the rest isn't an error, so the result is empty.
    EXPECT_FALSE(Protocol::Cut(buffer, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Type(), "Game.Hello");
    EXPECT_EQ(Text(records[0].Data()), "payload");
    // The tail must now be at the front of the buffer, or the bytes appended next would not
    // complete it.
    EXPECT_EQ(Valid(buffer), Bytes(second.begin(), second.begin() + static_cast<long>(half)));

    // Records hold their bytes whatever happens to the buffer afterwards.
    Append(buffer, Bytes(second.begin() + static_cast<long>(half), second.end()));
    std::vector<Protocol> more;
    EXPECT_FALSE(Protocol::Cut(buffer, more));
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].Type(), "Game.World");
    EXPECT_EQ(Valid(more[0].Data()), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(buffer.Length(), 0);
    Append(buffer, Bytes(64, 0xEE));
    EXPECT_EQ(Text(records[0].Data()), "payload");
    EXPECT_EQ(Valid(more[0].Data()), (Bytes{1, 2, 3, 4}));
}

TEST(ProtocolTest, OneByteWaits) {
    Octets buffer = Oct(Bytes{0x00});
    std::vector<Protocol> records;
    // One byte can't tell even the type count, so the call consumes nothing and reports nothing.
    EXPECT_FALSE(Protocol::Cut(buffer, records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(Valid(buffer), (Bytes{0x00}));
}

TEST(ProtocolTest, TwoFramesInOneBlockInOrder) {
    Octets buffer;
    Append(buffer, Concat({Frame(Protocol("a", Oct("1"))), Frame(Protocol::KeepAlive()), Frame(Protocol("c", Octets()))}));
    std::vector<Protocol> records;
    EXPECT_FALSE(Protocol::Cut(buffer, records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Type(), "a");
    EXPECT_EQ(records[1].Type(), Protocol::KeepAliveType);
    EXPECT_EQ(records[2].Type(), "c");
    // A frame without data is still a record and ends right after its data count of 0.
    EXPECT_EQ(records[2].Data().Length(), 0);
    EXPECT_EQ(buffer.Length(), 0);
}

TEST(ProtocolTest, EverySplitGivesTheSameRecords) {
    // The frames take 23, 31, 9 and 7 bytes, 70 in all, and include an empty type and empty data.
    const Bytes stream = Concat({Frame(Protocol("Game.Hello", Oct("payload"))), Frame(Protocol::KeepAlive()),
                                 Frame(Protocol("", Oct(Bytes{0, 1, 2}))), Frame(Protocol("z", Octets()))});
    // The first cut visits each position from 0 to 70, so each count and text gets split at each
    // of its bytes.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        // Starting at cut makes the middle piece empty in the first round, which covers a call
        // that brings no new bytes.
        for (size_t cut2 = cut; cut2 <= stream.size(); cut2 += 5) {
            Octets buffer;
            std::vector<Protocol> records;
            Append(buffer, Bytes(stream.begin(), stream.begin() + static_cast<long>(cut)));
            EXPECT_FALSE(Protocol::Cut(buffer, records));
            Append(buffer, Bytes(stream.begin() + static_cast<long>(cut), stream.begin() + static_cast<long>(cut2)));
            EXPECT_FALSE(Protocol::Cut(buffer, records));
            Append(buffer, Bytes(stream.begin() + static_cast<long>(cut2), stream.end()));
            EXPECT_FALSE(Protocol::Cut(buffer, records));
            // The same vector went through all three calls, so Cut has to add to it and not clear
            // it.
            ASSERT_EQ(records.size(), 4u) << cut << " " << cut2;
            EXPECT_EQ(records[0].Type(), "Game.Hello");
            EXPECT_EQ(Text(records[0].Data()), "payload");
            EXPECT_EQ(records[1].Type(), Protocol::KeepAliveType);
            EXPECT_EQ(Valid(records[2].Data()), (Bytes{0, 1, 2}));
            EXPECT_EQ(records[3].Type(), "z");
            EXPECT_EQ(buffer.Length(), 0);
        }
    }
}

TEST(ProtocolTest, BadCountsAreProtocolErrors) {
    // This frame is 2 + 2 + 4 + 1 = 9 bytes, so errors in what follows must name offset 9.
    const Bytes good = Frame(Protocol("ok", Oct("1")));
    // The limit applies to the whole frame, not to its data alone. A data count of 0x01000000 is
    // 16777216, and the 7 bytes of counts and type make it 16777223; in the small case 32 + 7 =
    // 39. None of these inputs holds the data it announces, so the error has to come from the
    // counts alone.
    const struct {
        const char* what;
        Bytes bad;
        int32_t maxFrame;
        const char* message;
    } cases[] = {
        {"negative type count, known at once", {0xFF, 0xFF}, Protocol::DefaultMaxFrame,
         "negative type length -1"},
        {"negative data count before its data", {0x00, 0x01, 'a', 0x80, 0x00, 0x00, 0x00}, Protocol::DefaultMaxFrame,
         "negative data length -2147483648"},
        {"oversize data count", {0x00, 0x01, 'a', 0x01, 0x00, 0x00, 0x00}, Protocol::DefaultMaxFrame,
         "16777223 bytes exceed the largest frame of 16777216 bytes"},
        {"type alone too long for a small limit", {0x00, 0x40}, 32, "type length 64 exceeds the largest frame of 32"},
        {"frame too long for a small limit", {0x00, 0x01, 'a', 0x00, 0x00, 0x00, 0x20}, 32,
         "39 bytes exceed the largest frame of 32 bytes"},
    };
    for (const auto& c : cases) {
        Octets buffer;
        Append(buffer, Concat({good, c.bad}));
        std::vector<Protocol> records;
        const auto error = Protocol::Cut(buffer, records, c.maxFrame);
        ASSERT_TRUE(error) << c.what;
        EXPECT_NE(error->find(c.message), std::string::npos) << c.what << ": " << *error;
        EXPECT_NE(error->find("at offset " + std::to_string(good.size())), std::string::npos) << *error;
        ASSERT_EQ(records.size(), 1u) << c.what;  // the good frame before it still comes out
        EXPECT_EQ(records[0].Type(), "ok");
        // Only the good frame was removed; the buffer now begins with the offending bytes.
        EXPECT_EQ(Valid(buffer), c.bad) << c.what;
    }
}

TEST(ProtocolTest, FrameOfExactlyTheLimitIsCut) {
    Octets buffer;
    Append(buffer, Frame(Protocol("a", Oct(Bytes(25, 1)))));  // 2 + 1 + 4 + 25 = 32
    std::vector<Protocol> records;
    // The limit is inclusive: 32 bytes pass with a limit of 32.
    EXPECT_FALSE(Protocol::Cut(buffer, records, 32));
    EXPECT_EQ(records.size(), 1u);
}

TEST(ProtocolTest, TypeTextIsDecodedAsUtf8) {
    Octets buffer;
    // The type count is 2, for 'a' and 0xFF. The invalid byte becomes U+FFFD, three bytes in
    // UTF-8, so the decoded type is longer than its count on the wire.
    Append(buffer, Bytes{0, 2, 'a', 0xFF, 0, 0, 0, 0});
    std::vector<Protocol> records;
    EXPECT_FALSE(Protocol::Cut(buffer, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Type(), "a\xEF\xBF\xBD");
}
