#pragma once
// The one error of the marshalling reads: a message text and nothing else.
#include <stdexcept>
#include <string>

namespace Authc {

class MarshalException : public std::runtime_error {
public:
    explicit MarshalException(const std::string& message) : std::runtime_error(message) {}
    // The message text, as scripts see it.
    std::string Message() const { return what(); }
};

}  // namespace Authc
