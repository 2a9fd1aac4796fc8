#include "engine/text/FontContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace gs {

FontContext& FontContext::Get() {
    static FontContext* instance = new FontContext();  // fontconfig may still be asked at exit
    return *instance;
}

FontContext::FontContext() {
    mFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    mContext = pango_font_map_create_context(mFontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(mContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(mContext, FALSE);
}

FontContext::~FontContext() {
    g_object_unref(mContext);
    g_object_unref(mFontMap);
}

}  // namespace gs

// fontconfig keeps what it has read of the fonts for the life of the
// process, linked by offsets rather than pointers, which the leak checker of
// sanitized builds takes for lost memory. The checker asks for this list
// (other builds never call it); one list for the whole program, so further
// libraries that do the same join it here.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
