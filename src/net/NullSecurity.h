#pragma once
// NullSecurity: the identity transform a session starts with.
#include "net/Security.h"

namespace Authc {

class NullSecurity : public Security {};

}  // namespace Authc
