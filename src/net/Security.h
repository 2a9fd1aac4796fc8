#pragma once
// Security: the base of the stream transforms a session applies to each
// direction. Every operation keeps its state between calls, so a stream cut
// into arbitrary blocks gives the same result as the whole stream at once.
#include "net/Octets.h"

namespace Authc {

class Security {
public:
    Security() = default;
    Security(const Security&) = default;
    Security& operator=(const Security&) = default;
    virtual ~Security() = default;

    // Keys the transform; the base does nothing.
    virtual void SetParameter(const Octets& o);
    // Reports a parameter into o; the base does nothing.
    virtual void GetParameter(Octets& o);
    // Transforms o (in place or by refilling it) and returns o itself.
    virtual Octets& Update(Octets& o);
    // Ends the stream (a digest appends its value) and returns o itself.
    virtual Octets& Final(Octets& o);
};

}  // namespace Authc
