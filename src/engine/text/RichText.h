#pragma once
// The markup a UI text may carry: <b>bold</b>, <i>italic</i>,
// <size=30>a size in UI units</size> and <color=#RRGGBB>, <color=#RRGGBBAA>
// or <color=red> (the usual colour names) ... </color>. Tags nest. A tag
// that is not one of these, or that is never closed, or a closing tag with
// no matching opening one, is text like any other, so "a < b" and a lone
// "<b>" show as written.
#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class RichText {
public:
    // A stretch of the plain text (byte offsets) in one tag's style.
    struct Span {
        std::size_t begin = 0, end = 0;
        bool bold = false;
        bool italic = false;
        std::optional<float> size;
        std::optional<glm::vec4> color;
    };

    static RichText Parse(std::string_view markup);

    // The text without its tags.
    const std::string& plain() const { return mPlain; }
    // One span per tag pair, in the order the tags open.
    const std::vector<Span>& spans() const { return mSpans; }

private:
    std::string mPlain;
    std::vector<Span> mSpans;
};

}  // namespace gs
