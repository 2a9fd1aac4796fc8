/*
 * Checks that the client's inbound stage undoes what the server side does, compressing and then
 * encrypting, and that NullSecurity leaves data alone. Both work in place and return the very
 * object they were given.
 */
#include "net/DecomARC4Scurity.h"

#include <gtest/gtest.h>

#include "net/ARCFourSecurity.h"
#include "net/NetTestUtil.h"
#include "net/NullSecurity.h"
#include "peers/MppcCompressor.h"

using Authc::ARCFourSecurity;
using Authc::DecomARC4Scurity;
using Authc::Octets;
using Authc::Security;
using gs::test::Bytes;
using gs::test::Oct;
using gs::test::Text;
using gs::test::Valid;

TEST(DecomARC4ScurityTest, DecryptsThenDecompresses) {
    const Bytes key = {9, 9, 9, 1};
    gs::peers::MppcCompressor compressor;
    ARCFourSecurity serverOut;
    serverOut.SetParameter(Oct(key));
    DecomARC4Scurity clientIn;
    Security& in = clientIn;  // reached through the base, as a session does
    in.SetParameter(Oct(key));

    // The same objects serve all three messages, so cipher state and history carry over. The empty
    // message must not put the two sides out of step.
    for (const std::string m : {"hello hello hello hello", "", "world, hello hello world"}) {
        Octets wire = Oct(m);
        serverOut.Update(compressor.Update(wire));
        Octets& out = in.Update(wire);
        EXPECT_EQ(&out, &wire);
        EXPECT_EQ(Text(out), m);
    }
}

TEST(DecomARC4ScurityTest, BaseAndNullAreIdentity) {
    Authc::NullSecurity null;
    Security& s = null;
    Octets o = Oct(Bytes{1, 2, 3});
    s.SetParameter(Oct(Bytes{4}));
    s.GetParameter(o);
    EXPECT_EQ(&s.Update(o), &o);
    EXPECT_EQ(&s.Final(o), &o);
    EXPECT_EQ(Valid(o), (Bytes{1, 2, 3}));
}
