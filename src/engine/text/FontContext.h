#pragma once
// The one Pango context texts are laid out with: a fontconfig font map and
// font options that make measuring and drawing agree (no hinting of
// metrics, glyph positions not rounded to whole pixels), so a text drawn
// into a frame takes exactly the size the layout measured. Main thread only.
#include <pango/pango.h>

namespace gs {

class FontContext {
public:
    // A Latin face, then a CJK face for the characters the first lacks.
    static constexpr const char* kDefaultFamilies = "DejaVu Sans,WenQuanYi Micro Hei";

    // Made on first use, kept until the process ends.
    static FontContext& Get();

    PangoContext* context() const { return mContext; }

    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;

private:
    FontContext();
    ~FontContext();

    PangoFontMap* mFontMap = nullptr;
    PangoContext* mContext = nullptr;
};

}  // namespace gs
