#pragma once
// One text laid out in a style, wrapped at a width or not: its size in UI
// units, its lines, and the faces that set it. A frame capture draws the
// same layout (layout()) with pango_cairo_show_layout. Main thread only.
#include <glm/glm.hpp>
#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextStyle.h"

namespace gs {

class TextLayout {
public:
    // `wrapWidth` <= 0 sets the text on as few lines as its line breaks give;
    // otherwise lines break between words (inside a word too long for a
    // line) so that none is wider than wrapWidth.
    TextLayout(std::string_view text, const TextStyle& style, float wrapWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Width of the widest line and height of all lines (the logical extents:
    // ascent to descent of each line, with the line spacing).
    glm::vec2 Size() const;
    int LineCount() const;
    // The family of each face used, in order of first use.
    std::vector<std::string> FamiliesUsed() const;

    PangoLayout* layout() const { return mLayout; }

private:
    PangoLayout* mLayout = nullptr;
};

}  // namespace gs
