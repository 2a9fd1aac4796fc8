/*
 * Turns marked-up text into plain text and a list of style spans over it. Parse first finds the
 * well-formed tags and pairs them with a stack, then copies the text around the paired tags,
 * noting where each span begins and ends in the result. The helpers return nullopt for whatever
 * they can't read, and Parse then leaves those characters in the text as written.
 */
#include "engine/text/RichText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace gs {

namespace {

// The names the markup knows, as 0xRRGGBBAA.
constexpr std::array<std::pair<std::string_view, unsigned>, 22> kNamed{{
    {"aqua", 0x00ffffff},     {"black", 0x000000ff},  {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},     {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},   {"navy", 0x000080ff},   {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff},   {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
}};

glm::vec4 FromRgba(unsigned v) {
    // The highest byte is red: 0xffa500ff gives about (1, 0.647, 0, 1).
    return glm::vec4((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) / 255.0f;
}

std::optional<glm::vec4> ParseColor(std::string_view s) {
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        unsigned v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
        // from_chars stops at the first character that is no hex digit, so the end check is what
        // rejects "12zz56".
        if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        // Six digits get full alpha: ff8000 becomes 0xff8000ff.
        return FromRgba(s.size() == 6 ? (v << 8 | 0xFF) : v);
    }
    // Names match exactly, so "Red" is not a colour.
    for (const auto& [name, v] : kNamed)
        if (name == s) return FromRgba(v);
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view s) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check rejects "12px"; isfinite is needed because from_chars also accepts "inf" and
    // "nan".
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0.0f) return std::nullopt;
    return v;
}

// One tag as written: its kind, whether it closes, and for an opening tag
// the style it sets.
struct Tag {
    // A view into the markup, valid only as long as the markup is.
    std::string_view kind;
    bool closing = false;
    RichText::Span style;
};

std::optional<Tag> ReadTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::size_t eq = body.find('=');
    // Without '=', eq is npos and substr takes the whole body.
    tag.kind = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    bool hasValue = eq != std::string_view::npos;
    if (tag.closing) {
        if (hasValue || (tag.kind != "b" && tag.kind != "i" && tag.kind != "size" && tag.kind != "color"))
            return std::nullopt;
        return tag;
    }
    if (tag.kind == "b" && !hasValue) {
        tag.style.bold = true;
    } else if (tag.kind == "i" && !hasValue) {
        tag.style.italic = true;
    } else if (tag.kind == "size" && hasValue) {
        tag.style.size = ParseSize(value);
        if (!tag.style.size) return std::nullopt;
    } else if (tag.kind == "color" && hasValue) {
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        tag.style.color = ParseColor(value);
        if (!tag.style.color) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return tag;
}

}  // namespace

RichText RichText::Parse(std::string_view markup) {
    // First pass: which tags pair up. A closing tag closes the innermost
    // open tag of its kind only when that tag is the innermost open tag of
    // all (tags nest); anything else stays text.
    struct Found {
        std::size_t at, length;
        Tag tag;
        // An index, since found may move its elements as it grows; -1 means unpaired.
        std::ptrdiff_t partner = -1;
    };
    std::vector<Found> found;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') continue;
        // Stopping at either bracket lets "1 < 2 <b>x</b>" work: the first '<' meets another '<'
        // and stays text.
        std::size_t close = markup.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || markup[close] != '>') continue;
        auto tag = ReadTag(markup.substr(i + 1, close - i - 1));
        if (!tag) continue;
        if (tag->closing) {
            // In "<b><i>x</b></i>" the </b> meets the open i and stays text, then </i> closes i,
            // and b is left unpaired.
            if (open.empty() || found[open.back()].tag.kind != tag->kind) continue;
            found.push_back({i, close + 1 - i, *tag, static_cast<std::ptrdiff_t>(open.back())});
            found[open.back()].partner = static_cast<std::ptrdiff_t>(found.size() - 1);
            open.pop_back();
        } else {
            found.push_back({i, close + 1 - i, *tag});
            open.push_back(found.size() - 1);
        }
        // Continues after the '>'; a rejected '<' moves on by one character only.
        i = close;
    }

    // Second pass: the plain text, each paired tag dropped, and the spans.
    RichText out;
    out.mPlain.reserve(markup.size());
    std::vector<std::size_t> spanOf(found.size());
    std::size_t from = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        const Found& f = found[k];
        // from is not moved, so an unpaired tag is copied with the text around it.
        if (f.partner < 0) continue;
        out.mPlain.append(markup.substr(from, f.at - from));
        from = f.at + f.length;
        if (!f.tag.closing) {
            Span span = f.tag.style;
            // Offsets count bytes of the plain text: "a<b>bc</b>d" gives "abcd" with a bold span
            // from 1 to 3.
            span.begin = out.mPlain.size();
            spanOf[k] = out.mSpans.size();
            out.mSpans.push_back(span);
        } else {
            // The opening tag comes earlier in found, so its spanOf entry is already set.
            out.mSpans[spanOf[static_cast<std::size_t>(f.partner)]].end = out.mPlain.size();
        }
    }
    out.mPlain.append(markup.substr(from));
    return out;
}

}  // namespace gs
