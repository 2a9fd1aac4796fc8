#include "net/HMACMD5HashSecurity.h"

#include <gtest/gtest.h>

#include "net/NetTestUtil.h"

using Authc::HMACMD5HashSecurity;
using Authc::Octets;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Valid;

namespace {
// RFC 2104 / RFC 2202 test case 1.
const Bytes kKey(16, 0x0b);
const Bytes kHiThere = {0x92, 0x94, 0x72, 0x7a, 0x36, 0x38, 0xbb, 0x1c,
                        0x13, 0xf4, 0x8e, 0xf8, 0x15, 0x8b, 0xfc, 0x9d};

Bytes Mac(HMACMD5HashSecurity& h, const std::string& text) {
    Octets data = Oct(text), digest;
    h.Update(data);
    return Valid(h.Final(digest));
}
}  // namespace

TEST(HMACMD5HashSecurityTest, KnownVectorAndRepeatedMessages) {
    HMACMD5HashSecurity h;
    h.SetParameter(Oct(kKey));
    EXPECT_EQ(Mac(h, "Hi There"), kHiThere);
    EXPECT_EQ(Mac(h, "Hi There"), kHiThere);  // the key stays, the message restarts
}

TEST(HMACMD5HashSecurityTest, KeyIsTheWholeStorage) {
    // Sixteen key bytes followed by four spare ones: all twenty are the key.
    // (Zero spare bytes would not show: HMAC pads short keys with zeros.)
    Octets roomy(20);
    for (int i = 16; i < 20; ++i) roomy.Buffer()[i] = 0x55;
    roomy.Insert(kKey.data(), 16);
    HMACMD5HashSecurity h;
    h.SetParameter(roomy);
    EXPECT_NE(Mac(h, "Hi There"), kHiThere);

    Bytes twenty = kKey;
    twenty.resize(20, 0x55);
    HMACMD5HashSecurity same;
    same.SetParameter(Oct(twenty));
    EXPECT_EQ(Mac(h, "Hi There"), Mac(same, "Hi There"));
}

TEST(HMACMD5HashSecurityTest, FreshInstancesHaveRandomKeys) {
    HMACMD5HashSecurity a, b;
    const Bytes ma = Mac(a, "x"), mb = Mac(b, "x");
    EXPECT_EQ(ma.size(), 16u);
    EXPECT_NE(ma, mb);
}
