/*
 * Draws a string as one quad for each glyph of a layout that is kept between calls. The layout is
 * made relative to the rect, and emit() adds the rect's corner and the tint afterwards.
 */
#include "platform/ui/Text.h"

namespace ww {

HAlign Text::hAlign() const {
    // Relies on TextAlign listing its values row by row: middleRight is 5, so 5 % 3 = 2 gives
    // right here and 5 / 3 = 1 gives middle in vAlign().
    switch (static_cast<int>(alignment) % 3) {
        case 1:
            return HAlign::center;
        case 2:
            return HAlign::right;
        default:
            return HAlign::left;
    }
}

VAlign Text::vAlign() const {
    switch (static_cast<int>(alignment) / 3) {
        case 1:
            return VAlign::middle;
        case 2:
            return VAlign::bottom;
        default:
            return VAlign::top;
    }
}

void Text::emit(UIDrawList& out, const UIRect& rect, float scale, glm::vec4 tint) const {
    if (text_.empty()) return;
    const float pixelSize = fontSize * scale;
    const glm::vec2 box = rect.size();
    Cache& c = cache_;
    // Each input of the layout has to be compared here, or a change to it would draw stale glyphs;
    // bold stands in for the font. Position and colour are absent because moving or fading a text
    // needs no new layout.
    if (c.text != text_ || c.pixelSize != pixelSize || c.box != box || c.alignment != alignment ||
        c.bold != bold || c.wrap != wrap) {
        c.text = text_;
        c.pixelSize = pixelSize;
        c.box = box;
        c.alignment = alignment;
        c.bold = bold;
        c.wrap = wrap;
        c.layout = font().layout(text_, pixelSize, box, hAlign(), vAlign(), wrap);
    }
    const Font* f = &font();
    const glm::vec4 colour = color * tint;
    for (const GlyphQuad& g : c.layout.glyphs) {
        UIQuad q;
        q.min = rect.min + g.min;
        q.max = rect.min + g.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = colour;
        q.font = f;
        out.quads.push_back(q);
    }
}

}  // namespace ww
