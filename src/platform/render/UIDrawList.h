#pragma once
// What the UI asks the renderer to draw this frame: quads in window pixels
// (origin top-left, y down), in painter's order (first drawn first). Built by
// the UI system from every active canvas; drawn by the GL backend, or read by
// tests to check what the player would see.

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <vector>

namespace ww {

class Font;

enum class UIFill { none, horizontal, vertical, radial360 };

struct UIQuad {
    glm::vec2 min{0.0f};  // top-left corner, window pixels
    glm::vec2 max{0.0f};  // bottom-right corner
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec4 color{1.0f};             // straight (not premultiplied) alpha
    const Texture* texture = nullptr;  // images; nullptr draws plain colour
    // Only the texture's alpha, in `color`: a sprite's own shape in one flat
    // colour (an outline), with no white copy of its texture to make or keep.
    // A shape is drawn whole: its fill is ignored.
    bool shapeOnly = false;
    const Font* font = nullptr;  // glyphs: sample coverage from this font's atlas
    UIFill fill = UIFill::none;
    float fillAmount = 1.0f;  // 0..1 of the quad that shows
    int fillOrigin = 0;       // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
                              // radial: 0 bottom, 1 right, 2 top, 3 left (clockwise)
};

struct UIDrawList {
    std::vector<UIQuad> quads;
};

}  // namespace ww
