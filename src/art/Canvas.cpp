/*
 * Paints into a row-major float pixel array held by the canvas and converts it to an 8-bit texture
 * at the end. Shapes work out how much of each pixel they cover, by distance to an edge or by
 * counting sample points, and pass that to blend, which does the clipping and the compositing.
 * Text is built from filled rectangles, so it goes the same way. Draw order matters, since each
 * call composites over earlier ones, and modulateNoise rescales whatever has been painted before
 * it.
 */
#include "art/Canvas.h"

#include "art/Noise.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace art {

namespace {

// Rows run from top to bottom and use the low five bits, so text and kGlyphW, kGlyphH must agree
// with this layout.
struct GlyphDef {
    char c;
    std::array<unsigned char, 7> rows;
};

// Drawn for signs and numbers read from across a yard: square, heavy shapes.
constexpr GlyphDef kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
};

// A letter therefore advances by 6 font pixels, 5 of glyph and 1 of gap.
constexpr int kGlyphW = 5, kGlyphH = 7, kGlyphGap = 1;

// Projects p onto the segment and clamps the position to its ends, which is what gives lines round
// caps. For a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3 clamped to 1 and the distance is 5.
// When both ends coincide, t stays 0 and the result is the distance to a, with no division by
// zero.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// Casts a ray towards +x and flips the answer at each edge crossed. The strict comparison on both
// ends counts a vertex shared by two edges once when the outline passes through it, and skips
// horizontal edges, so the division never sees b.y equal to a.y.
bool insideEvenOdd(glm::vec2 p, std::span<const glm::vec2> poly) {
    bool inside = false;
    // j trails i and starts at the last point, which adds the closing edge. With no points the
    // starting value of j wraps round, but the loop body never runs.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF. The returned rows live in the constant table, so the pointer stays valid.
const unsigned char* pixelGlyph(char c) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const GlyphDef& g : kGlyphs)
        if (g.c == up) return g.rows.data();
    return nullptr;
}

// Sizes below 1 become 1. The pixel count reads the clamped members, which relies on width_ and
// height_ being declared before pixels_.
Canvas::Canvas(int width, int height, glm::vec4 fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

glm::vec4 Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::set(int x, int y, glm::vec4 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

// Source-over with straight alpha: the colours are weighted by their alphas and divided by the
// resulting alpha. Opaque red at coverage 0.5 over opaque blue gives (0.5, 0, 0.5) with alpha 1.
// Over a fully transparent pixel the colour stays pure red with alpha 0.5, so soft edges do not
// pick up the hidden colour beneath.
void Canvas::blend(int x, int y, glm::vec4 c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.w * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    glm::vec4& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    const float outA = a + d.w * (1.0f - a);
    const glm::vec3 rgb =
        outA > 0.0f ? (glm::vec3(c) * a + glm::vec3(d) * d.w * (1.0f - a)) / outA : glm::vec3(c);
    d = glm::vec4(rgb, outA);
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, glm::vec4 c) {
    // Clipping first keeps the loops within the canvas, and a reversed or empty rectangle draws
    // nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, c);
}

// The negative inner radius switches the hole off. With 0 instead, a pixel centred exactly on the
// circle would be only half covered.
void Canvas::fillCircle(glm::vec2 centre, float radius, glm::vec4 c) { fillRing(centre, -1.0f, radius, c); }

void Canvas::fillRing(glm::vec2 centre, float innerRadius, float outerRadius, glm::vec4 c) {
    // The box is one pixel larger than the radius because the soft edge reaches half a pixel
    // beyond it.
    const int x0 = static_cast<int>(std::floor(centre.x - outerRadius - 1)),
              x1 = static_cast<int>(std::ceil(centre.x + outerRadius + 1));
    const int y0 = static_cast<int>(std::floor(centre.y - outerRadius - 1)),
              y1 = static_cast<int>(std::ceil(centre.y + outerRadius + 1));
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            const float d = glm::distance(glm::vec2(x + 0.5f, y + 0.5f), centre);
            // Coverage falls from 1 to 0 over one pixel centred on the edge: with an outer radius
            // of 10, a pixel centre 10.2 away gets 0.3. The inner edge uses the same ramp
            // reversed, and the product handles rings thin enough for both to affect one pixel.
            const float outer = std::clamp(outerRadius - d + 0.5f, 0.0f, 1.0f);
            const float inner = innerRadius < 0.0f ? 1.0f : std::clamp(d - innerRadius + 0.5f, 0.0f, 1.0f);
            blend(x, y, c, outer * inner);
        }
    }
}

void Canvas::fillPolygon(std::span<const glm::vec2> points, glm::vec4 c) {
    if (points.size() < 3) return;
    glm::vec2 lo(points[0]), hi(points[0]);
    for (const glm::vec2& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const int x0 = std::max(static_cast<int>(std::floor(lo.x)), 0),
              x1 = std::min(static_cast<int>(std::ceil(hi.x)), width_);
    const int y0 = std::max(static_cast<int>(std::floor(lo.y)), 0),
              y1 = std::min(static_cast<int>(std::ceil(hi.y)), height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Sample points sit at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions. Eight
            // hits out of 16 give a coverage of 0.5.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += insideEvenOdd({x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f}, points) ? 1 : 0;
            if (hits) blend(x, y, c, hits / 16.0f);
        }
    }
}

// Coverage comes from the distance to the centre line, so lines thinner than a pixel become
// fainter: a width of 0.5 reaches at most 0.75.
void Canvas::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    const float r = width * 0.5f;
    const glm::vec2 lo = glm::min(a, b) - glm::vec2(r + 1), hi = glm::max(a, b) + glm::vec2(r + 1);
    for (int y = std::max(static_cast<int>(lo.y), 0); y < std::min(static_cast<int>(hi.y) + 1, height_);
         ++y) {
        for (int x = std::max(static_cast<int>(lo.x), 0); x < std::min(static_cast<int>(hi.x) + 1, width_);
             ++x) {
            const float d = segmentDistance({x + 0.5f, y + 0.5f}, a, b);
            blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
    }
}

void Canvas::strokePolygon(std::span<const glm::vec2> points, float width, glm::vec4 c) {
    // One pass over the union of the edges, so joints are not painted twice.
    if (points.size() < 2) return;
    const float r = width * 0.5f;
    glm::vec2 lo(points[0]), hi(points[0]);
    for (const glm::vec2& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    lo -= glm::vec2(r + 1), hi += glm::vec2(r + 1);
    for (int y = std::max(static_cast<int>(lo.y), 0); y < std::min(static_cast<int>(hi.y) + 1, height_);
         ++y) {
        for (int x = std::max(static_cast<int>(lo.x), 0); x < std::min(static_cast<int>(hi.x) + 1, width_);
             ++x) {
            // Starts beyond any expected distance and shrinks to the nearest edge. The modulo
            // joins the last point to the first, and the single blend after the loop keeps
            // translucent strokes even at the corners.
            float d = 1e9f;
            for (std::size_t i = 0; i < points.size(); ++i)
                d = std::min(
                    d, segmentDistance({x + 0.5f, y + 0.5f}, points[i], points[(i + 1) % points.size()]));
            blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
    }
}

// The last letter has no trailing gap: two letters at scale 2 measure (2 × 6 - 1) × 2 = 22 by 14.
// Length is counted in bytes, as in text, so a multi-byte UTF-8 character takes several cells.
glm::ivec2 Canvas::measureText(std::string_view s, int scale) {
    if (s.empty() || scale <= 0) return {0, 0};
    const int n = static_cast<int>(s.size());
    return {(n * (kGlyphW + kGlyphGap) - kGlyphGap) * scale, kGlyphH * scale};
}

void Canvas::text(std::string_view s, int x, int y, int scale, glm::vec4 c) {
    if (scale <= 0) return;
    for (char ch : s) {
        if (const unsigned char* rows = pixelGlyph(ch)) {
            // Column gx = 0 tests bit 4 and gx = 4 tests bit 0. Neighbouring squares share an edge
            // but no pixels, so a translucent colour is not doubled inside a letter.
            for (int gy = 0; gy < kGlyphH; ++gy)
                for (int gx = 0; gx < kGlyphW; ++gx)
                    if (rows[gy] & (1u << (kGlyphW - 1 - gx)))
                        fillRect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale,
                                 c);
        }
        // Advances for missing glyphs too, which keeps the drawn width equal to measureText.
        x += (kGlyphW + kGlyphGap) * scale;
    }
}

void Canvas::textCentred(std::string_view s, int cx, int cy, int scale, glm::vec4 c) {
    const glm::ivec2 size = measureText(s, scale);
    text(s, cx - size.x / 2, cy - size.y / 2, scale, c);
}

void Canvas::modulateNoise(std::uint64_t seed, int cells, int octaves, float amount) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Maps the canvas to 0 .. cells, excluding the far end, and passes cells as the period
            // too, so the right and bottom edges continue into the left and top.
            const float n = fbmTiled(seed, static_cast<float>(x) * cells / width_,
                                     static_cast<float>(y) * cells / height_, octaves, cells);
            glm::vec4& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            // Noise only darkens while n is in 0..1: an amount of 0.3 with n = 0.5 gives a factor
            // of 0.85.
            const float k = 1.0f - amount + amount * n;
            p = glm::vec4(glm::vec3(p) * k, p.w);
        }
    }
}

ww::TexturePtr Canvas::toTexture(std::string name, bool smooth, bool repeat) const {
    auto t = std::make_shared<ww::Texture>(std::move(name), width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // set and the fill colour accept values outside 0..1, which would not fit a byte.
            // Rounding takes 0.999 to 255, where truncation would give 254.
            const glm::vec4 c = glm::clamp(pixels_[static_cast<std::size_t>(y) * width_ + x], 0.0f, 1.0f);
            t->setPixel(x, y, glm::u8vec4(glm::round(c * 255.0f)));
        }
    }
    t->smooth = smooth;
    t->repeat = repeat;
    return t;
}

}  // namespace art
