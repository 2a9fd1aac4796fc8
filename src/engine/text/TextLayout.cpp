/*
 * Turns a string and a TextStyle into a PangoLayout that the object owns from constructor to
 * destructor. The constructor sets font, spacing and wrap width, repairs the bytes, then sets
 * either the raw text or the plain text of a parsed RichText with its spans as Pango attributes.
 * The measuring methods query that finished layout. Lengths cross into Pango as integers scaled by
 * PANGO_SCALE and are divided by it on the way out.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/FontContext.h"
#include "engine/text/RichText.h"

namespace gs {

namespace {

// Pango counts in 1/1024ths of a unit, so 14.5 units become 14848. Rounding, not truncation, keeps
// the nearest step.
int ToPango(float units) { return static_cast<int>(std::lround(static_cast<double>(units) * PANGO_SCALE)); }

// The caller owns the result and must free it. Sizes below 1 unit, zero and negative ones
// included, are raised to 1.
PangoFontDescription* Describe(const TextStyle& style) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, style.family.empty() ? FontContext::kDefaultFamilies : style.family.c_str());
    // Absolute: one UI unit is one device unit, whatever the resolution.
    pango_font_description_set_absolute_size(d, std::max(1.0, static_cast<double>(style.size)) * PANGO_SCALE);
    pango_font_description_set_weight(d, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, float wrapWidth) {
    mLayout = pango_layout_new(FontContext::Get().context());
    PangoFontDescription* d = Describe(style);
    pango_layout_set_font_description(mLayout, d);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(d);
    // Pango's own spacing is the font's; a factor other than 1 places
    // baselines that many line heights apart.
    if (style.lineSpacing != 1.0f && style.lineSpacing > 0.0f) pango_layout_set_line_spacing(mLayout, style.lineSpacing);
    if (wrapWidth > 0.0f) {
        // A tiny positive width can round to 0 Pango units; holding it at 1 keeps it a real wrap
        // width.
        pango_layout_set_width(mLayout, std::max(1, ToPango(wrapWidth)));
        pango_layout_set_wrap(mLayout, PANGO_WRAP_WORD_CHAR);
    }
    // Bytes that are not UTF-8 would make Pango refuse the whole text.
    std::string valid;
    // The repaired copy lives in `valid`, declared outside this block because `text` views it
    // until the end of the constructor. Repair must come before parsing, since span offsets count
    // bytes of the repaired text.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        valid = fixed;
        g_free(fixed);
        text = valid;
    }
    if (!style.richText) {
        pango_layout_set_text(mLayout, text.data(), static_cast<int>(text.size()));
        return;
    }
    RichText rich = RichText::Parse(text);
    pango_layout_set_text(mLayout, rich.plain().data(), static_cast<int>(rich.plain().size()));
    if (rich.spans().empty()) return;
    PangoAttrList* list = pango_attr_list_new();
    // Span offsets and Pango indices both count bytes of the plain text, so they carry over
    // unchanged. The list takes ownership of the attribute. Of attributes with equal starts, the
    // later inserted comes later in the list, so an inner tag follows its outer one.
    auto add = [&](PangoAttribute* a, const RichText::Span& span) {
        a->start_index = static_cast<guint>(span.begin);
        a->end_index = static_cast<guint>(span.end);
        pango_attr_list_insert(list, a);
    };
    // Maps 0..1 to 0..65535 and clamps first, so out-of-range colours cannot wrap around; 0.5
    // gives 32768.
    auto channel = [](float v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    for (const auto& span : rich.spans()) {
        if (span.bold) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD), span);
        if (span.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC), span);
        if (span.size) add(pango_attr_size_new_absolute(ToPango(std::max(1.0f, *span.size))), span);
        if (span.color) {
            const glm::vec4& c = *span.color;
            add(pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)), span);
            // Pango's renderer takes an alpha of 0 as unset, so a fully transparent colour is held
            // at 1 of 65535.
            add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a))), span);
        }
    }
    pango_layout_set_attributes(mLayout, list);
    // The layout holds its own reference to the list; this drops ours.
    pango_attr_list_unref(list);
}

TextLayout::~TextLayout() { g_object_unref(mLayout); }

glm::vec2 TextLayout::Size() const {
    PangoRectangle logical;
    pango_layout_get_extents(mLayout, nullptr, &logical);
    return {static_cast<float>(logical.width) / PANGO_SCALE, static_cast<float>(logical.height) / PANGO_SCALE};
}

int TextLayout::LineCount() const { return pango_layout_get_line_count(mLayout); }

std::vector<std::string> TextLayout::FamiliesUsed() const {
    std::vector<std::string> out;
    PangoLayoutIter* it = pango_layout_get_iter(mLayout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        // Pango gives a null run at the end of each line. `continue` in a do-while still evaluates
        // the condition, so the iterator moves on.
        if (!run) continue;
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        // The name belongs to `d`, so it is copied into a string before `d` is freed.
        std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
        pango_font_description_free(d);
        if (std::find(out.begin(), out.end(), family) == out.end()) out.push_back(family);
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return out;
}

}  // namespace gs
