#pragma once
// DecomARC4Scurity: the incoming transform of a keyed, compressing server:
// RC4 decryption, then MPPC decompression.
#include "net/ARCFourSecurity.h"
#include "net/MPPCDecompress.h"
#include "net/Security.h"

namespace Authc {

class DecomARC4Scurity : public Security {
public:
    // Keys the RC4 half; the MPPC state is never reset.
    void SetParameter(const Octets& key) override;
    // decom.Update(arc4.Update(data)): decrypt first, then decompress.
    Octets& Update(Octets& data) override;

private:
    ARCFourSecurity arc4;
    MPPCDecompress decom;
};

}  // namespace Authc
