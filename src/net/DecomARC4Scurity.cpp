/*
 * Keying touches arc4 alone; decom works on whatever reference arc4 returns.
 */
#include "net/DecomARC4Scurity.h"

namespace Authc {

void DecomARC4Scurity::SetParameter(const Octets& key) { arc4.SetParameter(key); }

Octets& DecomARC4Scurity::Update(Octets& data) { return decom.Update(arc4.Update(data)); }

}  // namespace Authc
