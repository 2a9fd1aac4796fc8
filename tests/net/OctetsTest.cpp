/*
 * Pins down how the byte buffer manages its storage: when it copies, when it shares, and when it
 * moves to a new block. Length counts the valid bytes and capacity the room, and the two change
 * independently. Tests compare buffer addresses to tell a shared block from a copy, and capacities
 * to show that growth is exact.
 */
#include "net/Octets.h"

#include <gtest/gtest.h>

#include "net/NetTestUtil.h"

using Authc::Octets;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Valid;

TEST(OctetsTest, Constructors) {
    Octets empty;
    EXPECT_EQ(empty.Buffer(), nullptr);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Capacity(), 0);

    Octets sized(8);
    EXPECT_EQ(sized.Length(), 0);
    EXPECT_EQ(sized.Capacity(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sized.Buffer()[i], 0);

    const uint8_t raw[] = {1, 2, 3, 4, 5};
    Octets head(raw, 3);
    EXPECT_EQ(Valid(head), (Bytes{1, 2, 3}));
    EXPECT_EQ(head.Capacity(), 3);
    // Takes three bytes from offset 1, so 2, 3 and 4, into storage of its own.
    Octets mid(raw, 1, 3);
    EXPECT_EQ(Valid(mid), (Bytes{2, 3, 4}));
    EXPECT_NE(mid.Buffer(), raw + 1);
}

TEST(OctetsTest, ShareUsesTheSameStorageUntilOneGrows) {
    Octets x(16);
    const uint8_t raw[] = {7, 8};
    x.Insert(raw, 2);
    // A position other than 0 shows that the shared view starts with its own and doesn't take over
    // this one.
    x.Pos(5);
    Octets s = Octets::Share(x);
    EXPECT_EQ(s.Buffer(), x.Buffer());
    EXPECT_EQ(s.Length(), 2);
    EXPECT_EQ(s.Capacity(), 16);
    EXPECT_EQ(s.Pos(), 0);
    s.Buffer()[0] = 9;
    EXPECT_EQ(x.Buffer()[0], 9);

    Octets copy = x;  // the C++ copy is deep
    EXPECT_NE(copy.Buffer(), x.Buffer());
    EXPECT_EQ(Valid(copy), Valid(x));
    EXPECT_EQ(copy.Capacity(), 16);

    // A range of the storage: writes reach x, growth beyond its room leaves it.
    Octets range = Octets::Share(x, 1, 1, 3);
    // The view starts at x[1] with one valid byte and room for three, so it covers x[1] to x[3].
    EXPECT_EQ(range.Buffer(), x.Buffer() + 1);
    EXPECT_EQ(Valid(range), (Bytes{8}));
    range.Insert(raw, 2);
    // Two more bytes just fill the room, and the first of them lands in x[2].
    EXPECT_EQ(x.Buffer()[2], 7);
    // A fourth byte is beyond the view's room, although x itself has space for 16. The view moves
    // to its own storage instead of writing into x[4].
    range.Insert(raw, 1);
    EXPECT_NE(range.Buffer(), x.Buffer() + 1);
    EXPECT_EQ(Valid(range), (Bytes{8, 7, 8, 7}));
    EXPECT_EQ(x.Buffer()[4], 0);
}

TEST(OctetsTest, InsertGrowsToExactlyTheNewLength) {
    Octets o(8);
    const uint8_t three[] = {1, 2, 3};
    const uint8_t six[] = {4, 5, 6, 7, 8, 9};
    o.Insert(three, 3);
    EXPECT_EQ(o.Length(), 3);
    EXPECT_EQ(o.Capacity(), 8);
    // 3 + 6 is more than 8, so the storage grows to 9 and not to some rounded or doubled size.
    o.Insert(six, 6);
    EXPECT_EQ(o.Length(), 9);
    EXPECT_EQ(o.Capacity(), 9);
    EXPECT_EQ(Valid(o), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(OctetsTest, InsertAtAndErase) {
    Octets o = Oct(Bytes{1, 2, 3});
    const uint8_t ab[] = {0xAA, 0xBB};
    o.Insert(ab, 2, 1);
    EXPECT_EQ(Valid(o), (Bytes{1, 0xAA, 0xBB, 2, 3}));
    // The arguments are a start and a count: two bytes go, from index 1. Read as a start and an
    // end they would remove only 0xAA.
    o.Erase(1, 2);
    EXPECT_EQ(Valid(o), (Bytes{1, 2, 3}));

    const uint8_t src[] = {0, 0, 0x10, 0x11, 0};
    // Copies two bytes starting at src[2] to the front of o.
    o.Insert(src, 2, 2, 0);
    EXPECT_EQ(Valid(o), (Bytes{0x10, 0x11, 1, 2, 3}));
}

TEST(OctetsTest, InsertIgnoresNullDataAndShortLengths) {
    Octets o = Oct(Bytes{1});
    const uint8_t b[] = {2};
    o.Insert(nullptr, 4);
    o.Insert(b, 0);
    o.Insert(b, -1, 0);
    EXPECT_EQ(Valid(o), (Bytes{1}));
    // The ignored calls must not even reserve room.
    EXPECT_EQ(o.Capacity(), 1);
}

TEST(OctetsTest, InsertFromItsOwnStorage) {
    Octets o = Oct(Bytes{1, 2, 3});
    o.Insert(o.Buffer(), 3);  // grows: the source storage must outlive the copy
    EXPECT_EQ(Valid(o), (Bytes{1, 2, 3, 1, 2, 3}));
}

TEST(OctetsTest, ResizeNeverShrinksAndClearKeepsStorage) {
    Octets o = Oct(Bytes{1, 2, 3});
    o.Resize(2);
    EXPECT_EQ(o.Capacity(), 3);
    // Only the capacity changes: the length stays 3 and the new room is zero.
    o.Resize(10);
    EXPECT_EQ(o.Capacity(), 10);
    EXPECT_EQ(Valid(o), (Bytes{1, 2, 3}));
    EXPECT_EQ(o.Buffer()[9], 0);
    o.Pos(4);
    const uint8_t* storage = o.Buffer();
    // Clearing only sets the length to 0; capacity, position and storage stay.
    o.Clear();
    EXPECT_EQ(o.Length(), 0);
    EXPECT_EQ(o.Capacity(), 10);
    EXPECT_EQ(o.Pos(), 4);
    EXPECT_EQ(o.Buffer(), storage);
    o.Length(2);  // the old bytes are still there
    EXPECT_EQ(Valid(o), (Bytes{1, 2}));
}
