/*
 * Passes stream bytes through unchanged, so subclasses override only what they need.
 */
#include "net/Security.h"

namespace Authc {

void Security::SetParameter(const Octets&) {}
void Security::GetParameter(Octets&) {}
Octets& Security::Update(Octets& o) { return o; }
Octets& Security::Final(Octets& o) { return o; }

}  // namespace Authc
