#pragma once
// A text object from a pack: raw bytes, read as text by scripts.
#include <string>

#include "engine/core/Object.h"

namespace gs {

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string bytes) : Object(std::move(name)), mBytes(std::move(bytes)) {}
    static constexpr std::string_view kTypeName = "TextAsset";
    std::string_view TypeName() const override { return kTypeName; }
    const std::string& bytes() const { return mBytes; }
    const std::string& text() const { return mBytes; }

private:
    std::string mBytes;
};

}  // namespace gs
