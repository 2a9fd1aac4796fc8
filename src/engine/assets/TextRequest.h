#pragma once
// Reads a file address as text, completing in a later frame: a plain path or
// a file:/// address (file:///a/b is the path /a/b).
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace gs {

class TextRequest : public AsyncOperation {
public:
    // Starts the read; the world completes it in a later frame.
    static std::shared_ptr<TextRequest> Get(std::string address);

    explicit TextRequest(std::string address) : mAddress(std::move(address)) {}

    const std::string& address() const { return mAddress; }
    // Empty when the read succeeded.
    const std::string& error() const { return mError; }
    // The file's bytes (UTF-8 text).
    const std::string& text() const { return mText; }

    // The file path an address names.
    static std::string PathOf(const std::string& address);

protected:
    bool Step() override;

private:
    std::string mAddress;
    std::string mText;
    std::string mError;
};

}  // namespace gs
