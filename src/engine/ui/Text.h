#pragma once
// A text label. Headless, nothing is drawn; the text, its style and its
// colour are what the UI shows and what tests read. Its preferred size comes
// from the real faces (engine/text): the width of the text on one line per
// line break, and the height of the text wrapped at its rectangle's width
// (unless horizontalOverflow lets it run on). An empty text wants no room.
#include <glm/glm.hpp>

#include <string>

#include "engine/text/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace gs {

class Text : public Graphic {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    static constexpr std::string_view kTypeName = "Text";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: text (string), fontSize (integer, at least 1), font (family
    // names, comma separated), fontStyle, lineSpacing, alignment (0 to 8),
    // horizontalOverflow, verticalOverflow (numbers), supportRichText, color,
    // raycastTarget.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    std::string text;
    int fontSize = 14;
    std::string font;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Whether tags in the text (<b>, <i>, <size=N>, <color=...>) style it
    // rather than show.
    bool supportRichText = true;

    TextStyle Style() const;
    // The size the text takes wrapped at `wrapWidth` (<= 0: not wrapped).
    glm::vec2 GetPreferredSize(float wrapWidth) const;
    float preferredWidth() const { return GetPreferredSize(0.0f).x; }
    float preferredHeight() const;

private:
    // The last measurement unwrapped and the last one wrapped: layout asks
    // for both in turn, and texts rarely change between passes.
    struct Measured {
        std::string text;
        TextStyle style;
        float width = -1.0f;
        glm::vec2 size{0.0f};
        bool valid = false;
    };
    mutable Measured mLine, mWrapped;
};

}  // namespace gs
