#pragma once
// How a text is set: the face, its size in UI units, weight and slant, and
// the distance between lines as a multiple of the font's line height, and
// whether tags in the text style parts of it.
#include <string>

namespace gs {

struct TextStyle {
    // Font families, comma separated, tried in order for each character;
    // empty for the default (FontContext::kDefaultFamilies).
    std::string family;
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1.0f;
    // Whether the text's markup (RichText) is read rather than shown.
    bool richText = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace gs
