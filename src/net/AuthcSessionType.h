#pragma once
// The session kinds; each kind has at most one session at a time.
#include <cstdint>

namespace Authc {

enum class AuthcSessionType : int32_t { Logic = 0, Battle = 1 };

}  // namespace Authc
