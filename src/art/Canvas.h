#pragma once
// A small float RGBA drawing surface for procedural textures: filled shapes
// with anti-aliased edges, thick lines, noise layers and a built-in 5 × 7
// pixel font, then converted to a ww::Texture. Coordinates are pixels with
// the origin at the top-left and y down (row 0 is the texture's first row);
// colours are 0..1 with straight alpha, blended "over" what is there.

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace art {

class Canvas {
public:
    Canvas(int width, int height, glm::vec4 fill = glm::vec4(0.0f));

    int width() const { return width_; }
    int height() const { return height_; }

    // Outside the canvas: get gives transparent black, set and blend do nothing.
    glm::vec4 get(int x, int y) const;
    void set(int x, int y, glm::vec4 c);
    // Paints `c` over the pixel with `coverage` (0..1) times its alpha.
    void blend(int x, int y, glm::vec4 c, float coverage = 1.0f);

    // Pixel rectangle [x0, x1) × [y0, y1).
    void fillRect(int x0, int y0, int x1, int y1, glm::vec4 c);
    void fillCircle(glm::vec2 centre, float radius, glm::vec4 c);
    void fillRing(glm::vec2 centre, float innerRadius, float outerRadius, glm::vec4 c);
    // Any simple or self-crossing polygon (even-odd rule), 4 × 4 samples a pixel.
    void fillPolygon(std::span<const glm::vec2> points, glm::vec4 c);
    // Thick line with round ends.
    void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c);
    // Outline of a polygon, closed.
    void strokePolygon(std::span<const glm::vec2> points, float width, glm::vec4 c);

    // Text in the pixel font, each font pixel drawn as a `scale` × `scale`
    // square, top-left of the first letter at (x, y). Lower case prints as
    // upper case; characters the font lacks print as a blank of one letter.
    void text(std::string_view s, int x, int y, int scale, glm::vec4 c);
    // Text centred on (cx, cy).
    void textCentred(std::string_view s, int cx, int cy, int scale, glm::vec4 c);
    // Width and height in pixels that text() covers at `scale`.
    static glm::ivec2 measureText(std::string_view s, int scale);

    // Multiplies colour (not alpha) by lerp(1 - amount, 1, noise) per pixel,
    // from tiling fbm noise with `cells` lattice cells across the canvas.
    void modulateNoise(std::uint64_t seed, int cells, int octaves, float amount);

    ww::TexturePtr toTexture(std::string name, bool smooth = true, bool repeat = true) const;

private:
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};

// The 5 × 7 glyph for `c` as seven rows of five bits (bit 4 is the left
// column), or nullptr when the font lacks it.
const unsigned char* pixelGlyph(char c);

}  // namespace art
