#pragma once
// A UTF-8 string drawn with the UI fonts (render/Font.h) inside its rect.
// '\n' starts a new line. Disabling the component hides the text (the game
// switches text components, not their objects).

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace ww {

enum class TextAlign {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

class Text : public Graphic {
public:
    Text() { color = {0.0f, 0.0f, 0.0f, 1.0f}; }

    float fontSize = 24.0f;  // em size, reference pixels
    TextAlign alignment = TextAlign::upperLeft;
    bool bold = false;
    bool wrap = true;  // break lines at the rect's width; false lets them overflow

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    const Font& font() const { return bold ? Font::bold() : Font::regular(); }
    HAlign hAlign() const;
    VAlign vAlign() const;

    // Glyph quads with the font's atlas UVs; spaces take room but no quad.
    void emit(UIDrawList& out, const UIRect& rect, float scale, glm::vec4 tint) const override;

private:
    std::string text_;

    // Layout of the last emit: texts change rarely and are drawn every frame.
    struct Cache {
        std::string text;
        float pixelSize = -1.0f;
        glm::vec2 box{-1.0f};
        TextAlign alignment = TextAlign::upperLeft;
        bool bold = false;
        bool wrap = false;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace ww
