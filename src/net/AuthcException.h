#pragma once
// A network error on its way to the scripts: its code and message.
#include <cstdint>
#include <string>

namespace Authc {

struct AuthcException {
    int32_t code = 0;
    std::string message;
};

}  // namespace Authc
