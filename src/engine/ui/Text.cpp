/*
 * Loads a label's fields, gathers the ones that affect measuring into a TextStyle, and measures
 * through TextLayout. preferredHeight picks the wrap width and GetPreferredSize answers from one
 * of two cached measurements when nothing relevant changed.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/text/TextLayout.h"

namespace gs {

void Text::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Graphic::ApplyFields(f, refs);
    ReadField(f, "text", text);
    if (ReadField(f, "fontSize", fontSize) && fontSize < 1)
        throw SceneDocumentError("field 'fontSize' must be at least 1");
    ReadField(f, "font", font);
    // The last argument is the highest value of each enum: 3 here, 8 for the alignment, 1 for the
    // overflow modes.
    ReadEnumField(f, "fontStyle", fontStyle, 3);
    ReadField(f, "lineSpacing", lineSpacing);
    ReadEnumField(f, "alignment", alignment, 8);
    ReadEnumField(f, "horizontalOverflow", horizontalOverflow, 1);
    ReadEnumField(f, "verticalOverflow", verticalOverflow, 1);
    ReadField(f, "supportRichText", supportRichText);
}

TextStyle Text::Style() const {
    TextStyle s;
    s.family = font;
    s.size = static_cast<float>(fontSize);
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    return s;
}

glm::vec2 Text::GetPreferredSize(float wrapWidth) const {
    if (text.empty()) return glm::vec2(0.0f);
    // Negative widths become 0, so all unwrapped asks share one cache key.
    if (wrapWidth <= 0.0f) wrapWidth = 0.0f;
    Measured& m = wrapWidth > 0.0f ? mWrapped : mLine;
    TextStyle style = Style();
    // Compares by value, as the fields are public and change without notice. A colour is not part
    // of the style, so changing it keeps the measurement.
    if (m.valid && m.width == wrapWidth && m.text == text && m.style == style) return m.size;
    m.size = TextLayout(text, style, wrapWidth).Size();
    m.text = text;
    m.style = std::move(style);
    m.width = wrapWidth;
    m.valid = true;
    return m.size;
}

float Text::preferredHeight() const {
    // Stays 0, meaning unwrapped, when the text overflows or has no RectTransform.
    float width = 0.0f;
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (auto* rt = dynamic_cast<const RectTransform*>(transform())) width = rt->rect().z;
    return GetPreferredSize(width).y;
}

}  // namespace gs
