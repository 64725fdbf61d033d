/*
 * Describes the application icon once, as a list of coloured shapes in design units, and renders
 * that list in two ways. appIconImage() samples signed distances to get antialiased pixels, and
 * appIconSvg() writes one SVG element per shape. Both take the list from appIconShapes() and paint
 * it in order, later shapes covering earlier ones. A new shape kind needs a case in both
 * distance() and svgElement(), and the two must agree on what its fields mean.
 */
#include "art/AppIcon.h"

#include "art/Distance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace art {
namespace {

using glm::vec2;
using glm::vec4;

constexpr vec4 kFrame{1.0f, 0.62f, 0.12f, 1.0f};  // the splash title's orange
constexpr vec4 kTile{0.08f, 0.10f, 0.14f, 1.0f};  // the splash background
constexpr vec4 kTyre{0.80f, 0.82f, 0.86f, 1.0f};

// The wrench lies from bottom left to top right; its open jaw points away
// from the tyre's centre, its ring end sits at the other corner.
constexpr vec2 kHandleA{36.0f, 92.0f};
// y grows downwards, so the smaller y is the upper end. The jaw centre and the ring end lie on the
// handle's line, 3 and 2 units further out on each axis, and must stay on it because jaw() takes
// its direction from the handle.
constexpr vec2 kHandleB{88.0f, 40.0f};
constexpr vec2 kJawCentre{91.0f, 37.0f};
constexpr vec2 kRingEnd{34.0f, 94.0f};
constexpr float kOutline = 4.0f;  // dark gap between the wrench and the tyre

// `half` is half the size: {60, 60} around {64, 64} covers 4 to 124 on both axes.
IconShape roundedRect(vec2 centre, vec2 half, float corner, vec4 colour) {
    IconShape s;
    s.kind = IconShape::Kind::roundedRect;
    s.a = centre;
    s.b = half;
    s.radius = corner;
    s.colour = colour;
    return s;
}

// Leaves `kind` alone and so relies on circle being IconShape's default; ring() starts from this
// and overrides it.
IconShape circle(vec2 centre, float radius, vec4 colour, float grow = 0.0f) {
    IconShape s;
    s.a = centre;
    s.radius = radius;
    s.grow = grow;
    s.colour = colour;
    return s;
}

// The band reaches `halfWidth` to either side of `radius`: 32 and 9 fill the distances from 23 to
// 41.
IconShape ring(vec2 centre, float radius, float halfWidth, vec4 colour) {
    IconShape s = circle(centre, radius, colour);
    s.kind = IconShape::Kind::ring;
    s.halfWidth = halfWidth;
    return s;
}

// The half width goes into `radius`, not into the field `halfWidth`, which only rings use;
// distance() and svgElement() both read it from there.
IconShape segment(vec2 a, vec2 b, float halfWidth, vec4 colour, float grow = 0.0f) {
    IconShape s;
    s.kind = IconShape::Kind::segment;
    s.a = a;
    s.b = b;
    s.radius = halfWidth;
    s.grow = grow;
    s.colour = colour;
    return s;
}

// A slot `width` wide from `inward` to `outward` units along the wrench.
IconShape jaw(float inward, float outward, float width) {
    // The handle runs up and to the right, so `along` is about (0.71, -0.71) and points out of the
    // open jaw.
    const vec2 along = glm::normalize(kHandleB - kHandleA);
    const vec2 across(-along.y, along.x);
    const vec2 c = kJawCentre;
    IconShape s;
    s.kind = IconShape::Kind::polygon;
    // The corners go round the outline in order; swapping two neighbours would make the polygon
    // cross itself.
    s.points = {c + along * -inward + across * (width / 2), c + along * outward + across * (width / 2),
                c + along * outward - across * (width / 2), c + along * -inward - across * (width / 2)};
    s.colour = kTile;
    return s;
}

// The three parts overlap and share one colour, so no seams show. The same `grow` on each widens
// the whole outline evenly.
std::vector<IconShape> wrench(vec4 colour, float grow) {
    return {segment(kHandleA, kHandleB, 7.0f, colour, grow), circle(kJawCentre, 17.0f, colour, grow),
            circle(kRingEnd, 13.0f, colour, grow)};
}

std::vector<IconShape> buildShapes() {
    // The second rectangle covers all but a 6-unit rim of the first. Its corner is smaller by
    // nearly the same amount, 20.5 against 26, which keeps the rim about even round the corners.
    std::vector<IconShape> shapes{
        roundedRect({64, 64}, {60, 60}, 26.0f, kFrame),
        roundedRect({64, 64}, {54, 54}, 20.5f, kTile),
        ring({64, 64}, 32.0f, 9.0f, kTyre),
    };
    // The dark copy is 4 units larger on every side and must come before the orange one, or it
    // would hide it. What still shows around the orange is the gap to the tyre.
    for (auto& s : wrench(kTile, kOutline)) shapes.push_back(s);
    for (auto& s : wrench(kFrame, 0.0f)) shapes.push_back(s);
    // The slot is painted over the wrench in the tile's colour, not cut out. Reaching 24 units
    // outward it passes the head's radius of 17, so the jaw is open, yet it ends before the orange
    // rim.
    shapes.push_back(jaw(4.0f, 24.0f, 13.0f));
    shapes.push_back(circle(kRingEnd, 6.0f, kTile));
    return shapes;
}

// ---- raster: signed distances in design units, negative inside ----

float distance(const IconShape& s, vec2 p) {
    switch (s.kind) {
        case IconShape::Kind::roundedRect: {
            // `q` is measured from the centre of the corner's arc. Outside, the length term
            // counts; inside, the negative maximum does. For the outer frame, the middle of an
            // edge gives q = (-34, 26) and 26 + 0 - 26 = 0, and the centre gives 0 - 34 - 26 =
            // -60.
            const vec2 q = glm::abs(p - s.a) - s.b + vec2(s.radius);
            return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - s.radius;
        }
        case IconShape::Kind::circle:
            return glm::distance(p, s.a) - s.radius;
        case IconShape::Kind::ring:
            return std::abs(glm::distance(p, s.a) - s.radius) - s.halfWidth;
        case IconShape::Kind::segment: {
            const vec2 ab = s.b - s.a;
            // Clamping to the ends gives the segment round caps. The two ends must differ, as the
            // division is by the squared length.
            const float t = std::clamp(glm::dot(p - s.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::distance(p, s.a + t * ab) - s.radius;
        }
        case IconShape::Kind::polygon:
            return polygonDistance(p, s.points);
    }
    return 1e9f;
}

// ---- SVG: the same shapes; `grow` becomes a round-joined stroke ----

std::string hex(vec4 c) {
    // Room for "#rrggbb" and the terminator. The clamp keeps each channel at two digits; kFrame
    // becomes #ff9e1f.
    char buf[8];
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.x), byte(c.y), byte(c.z));
    return buf;
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    return buf;
}

std::string paint(const IconShape& s) {
    std::string out = " fill=\"" + hex(s.colour) + "\"";
    if (s.colour.w < 1.0f) out += " fill-opacity=\"" + num(s.colour.w) + "\"";
    return out;
}

// `extra` goes in unchanged, so it must be empty or begin with a space.
std::string stroke(vec4 colour, float width, const char* extra) {
    std::string out =
        " fill=\"none\" stroke=\"" + hex(colour) + "\" stroke-width=\"" + num(width) + "\"" + extra;
    if (colour.w < 1.0f) out += " stroke-opacity=\"" + num(colour.w) + "\"";
    return out;
}

std::string svgElement(const IconShape& s) {
    const float g = s.grow;
    switch (s.kind) {
        case IconShape::Kind::roundedRect: {
            // Size and corner radius grow together, as they do when appIconImage() subtracts
            // `grow` from the distance.
            const vec2 half = s.b + vec2(g);
            return "<rect x=\"" + num(s.a.x - half.x) + "\" y=\"" + num(s.a.y - half.y) + "\" width=\"" +
                   num(2 * half.x) + "\" height=\"" + num(2 * half.y) + "\" rx=\"" + num(s.radius + g) +
                   "\"" + paint(s) + "/>";
        }
        case IconShape::Kind::circle:
            return "<circle cx=\"" + num(s.a.x) + "\" cy=\"" + num(s.a.y) + "\" r=\"" + num(s.radius + g) +
                   "\"" + paint(s) + "/>";
        case IconShape::Kind::ring:
            return "<circle cx=\"" + num(s.a.x) + "\" cy=\"" + num(s.a.y) + "\" r=\"" + num(s.radius) + "\"" +
                   stroke(s.colour, 2 * (s.halfWidth + g), "") + "/>";
        case IconShape::Kind::segment:
            // The round caps match the clamped distance of the raster. The outlined handle has 7 +
            // 4 units on each side, so its stroke is 22 wide.
            return "<line x1=\"" + num(s.a.x) + "\" y1=\"" + num(s.a.y) + "\" x2=\"" + num(s.b.x) +
                   "\" y2=\"" + num(s.b.y) + "\"" +
                   stroke(s.colour, 2 * (s.radius + g), " stroke-linecap=\"round\"") + "/>";
        case IconShape::Kind::polygon: {
            std::string pts;
            for (const vec2& p : s.points) pts += (pts.empty() ? "" : " ") + num(p.x) + "," + num(p.y);
            std::string out = "<polygon points=\"" + pts + "\"" + paint(s);
            // A stroke is centred on the edge, so a width of 2g adds g outside; its inner half
            // falls on the fill of the same colour.
            if (g > 0.0f) {
                out += " stroke=\"" + hex(s.colour) + "\" stroke-width=\"" + num(2 * g) +
                       "\" stroke-linejoin=\"round\"";
            }
            return out + "/>";
        }
    }
    return {};
}

}  // namespace

const std::vector<IconShape>& appIconShapes() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<IconShape> shapes = buildShapes();
    return shapes;
}

ww::TexturePtr appIconImage(int size) {
    // At least one pixel, which also keeps the division for unitsPerPixel from being by zero.
    size = std::max(size, 1);
    auto image = std::make_shared<ww::Texture>("AppIcon", size, size, glm::u8vec4(0, 0, 0, 0));
    image->repeat = false;
    const float unitsPerPixel = kAppIconDesignSize / static_cast<float>(size);
    // Blending stays in floats with colour already multiplied by alpha, so rounding to bytes
    // happens just once, at the end.
    std::vector<vec4> premultiplied(static_cast<std::size_t>(size) * size, vec4(0.0f));
    for (const IconShape& s : appIconShapes()) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples the pixel's centre, hence the half.
                const vec2 p = (vec2(x, y) + 0.5f) * unitsPerPixel;
                const float d = (distance(s, p) - s.grow) / unitsPerPixel;  // in pixels
                // Coverage fades over one pixel across the edge: d = -0.5 gives 1, d = 0 gives 0.5
                // and d = 0.5 gives 0.
                const float a = s.colour.w * std::clamp(0.5f - d, 0.0f, 1.0f);
                vec4& dst = premultiplied[static_cast<std::size_t>(y) * size + x];
                dst = vec4(glm::vec3(s.colour) * a, a) + dst * (1.0f - a);
            }
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const vec4 c = premultiplied[static_cast<std::size_t>(y) * size + x];
            // Divides the alpha back out, as the image stores plain colour. A half-covered orange
            // edge on nothing holds (0.5, 0.31, 0.06, 0.5) and becomes (1, 0.62, 0.12, 0.5).
            // Untouched pixels have alpha 0 and skip the division.
            const vec4 straight = c.w > 0.0f ? vec4(glm::vec3(c) / c.w, c.w) : vec4(0.0f);
            image->setPixel(x, y, glm::u8vec4(glm::round(glm::clamp(straight, 0.0f, 1.0f) * 255.0f)));
        }
    }
    return image;
}

std::string appIconSvg() {
    // Used for both the size and the viewBox, so one SVG unit is one design unit and the shapes'
    // coordinates need no scaling.
    const std::string side = num(kAppIconDesignSize);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (const IconShape& s : appIconShapes()) out += "  " + svgElement(s) + "\n";
    return out + "</svg>\n";
}

}  // namespace art
