#pragma once
// A closed session on its way to the scripts.
#include <cstdint>
#include <string>

namespace Authc {

struct DisconnectNotice {
    int32_t code = 0;
    std::string failType;
};

}  // namespace Authc
