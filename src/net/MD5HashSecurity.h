#pragma once
// MD5HashSecurity: a running MD5 over everything passed to Update.
#include <nettle/md5.h>

#include "net/Security.h"

namespace Authc {

class MD5HashSecurity : public Security {
public:
    MD5HashSecurity();
    // Feeds the valid bytes of data; returns data unchanged.
    Octets& Update(Octets& data) override;
    // Empties digest and appends the 16-byte MD5; the next Update starts anew.
    Octets& Final(Octets& digest) override;

private:
    md5_ctx md5;
};

}  // namespace Authc
