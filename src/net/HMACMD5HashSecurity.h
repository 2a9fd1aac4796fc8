#pragma once
// HMACMD5HashSecurity: a running HMAC-MD5 over everything passed to Update.
#include <nettle/hmac.h>

#include <optional>

#include "net/Security.h"

namespace Authc {

class HMACMD5HashSecurity : public Security {
public:
    // Keyed with 16 random bytes from the operating system; when no random
    // bytes can be had there is no digest state (see Update and Final).
    HMACMD5HashSecurity();
    // Re-keys with the whole storage of key: all Capacity bytes of its Buffer
    // (equal to its Length for a buffer built from bytes or by appends).
    void SetParameter(const Octets& key) override;
    // Feeds the valid bytes of data; returns data unchanged.
    Octets& Update(Octets& data) override;
    // Empties digest and appends the 16-byte HMAC; the next Update starts a
    // new message under the same key. Without a state, digest is untouched.
    Octets& Final(Octets& digest) override;

private:
    std::optional<hmac_md5_ctx> hmac;
};

}  // namespace Authc
