/*
 * Checks MD5 digests against the known value for "abc", that hashing leaves its input unchanged
 * and that Final resets the state.
 */
#include "net/MD5HashSecurity.h"

#include <gtest/gtest.h>

#include "net/NetTestUtil.h"

using Authc::MD5HashSecurity;
using Authc::Octets;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Valid;

namespace {
const Bytes kMd5Abc = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                       0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
}

TEST(MD5HashSecurityTest, DigestOfAbcAndDataUnchanged) {
    MD5HashSecurity md5;
    Octets data = Oct("abc");
    EXPECT_EQ(&md5.Update(data), &data);
    EXPECT_EQ(Valid(data), (Bytes{'a', 'b', 'c'}));
    // Starts with two bytes in it, which Final must replace rather than append to.
    Octets digest = Oct(Bytes{0xEE, 0xEE});
    EXPECT_EQ(&md5.Final(digest), &digest);
    EXPECT_EQ(Valid(digest), kMd5Abc);
}

TEST(MD5HashSecurityTest, FinalStartsANewDigest) {
    MD5HashSecurity md5;
    // The "junk" digest must leave no trace, and "a" then "bc" must hash like "abc".
    Octets junk = Oct("junk"), a = Oct("a"), bc = Oct("bc"), digest;
    md5.Update(junk);
    md5.Final(digest);
    md5.Update(a);
    md5.Update(bc);
    EXPECT_EQ(Valid(md5.Final(digest)), kMd5Abc);
}
