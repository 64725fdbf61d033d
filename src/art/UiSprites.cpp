/*
 * Draws the user interface's icons, buttons, glyphs and bars in code and packs them into one
 * square atlas texture. Shapes are signed distance functions: min joins them, max intersects them,
 * and subtracting a number grows them by that many pixels. Painter turns the distances into
 * coverage and lays each fill over the last, so the order of calls is the stacking order.
 * makeUiSprites sorts the entries from spriteList onto shelves; paintInto then draws an entry,
 * copies it into the atlas and stores the finished sprite through the entry's pointer. uiSprites
 * keeps one shared result.
 */
#include "art/UiSprites.h"

#include "art/Distance.h"

#include "platform/core/Log.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace art {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265358979f;
constexpr int kAtlasSize = 1024;
constexpr int kGap = 4;  // transparent pixels between sprites

// ---- signed distances, in pixels, negative inside ----

float circle(vec2 p, vec2 c, float r) { return glm::distance(p, c) - r; }
// halfWidth counts to both sides of r: ring(p, c, 27, 1.5f) covers radii 25.5 to 28.5.
float ring(vec2 p, vec2 c, float r, float halfWidth) { return std::abs(glm::distance(p, c) - r) - halfWidth; }

// `half` is the full half size, rounding included, so radius must not exceed its smaller side. q
// is measured from the corner arc's centre: for half (24, 38) and radius 9, a point 24 to the
// right of c has q = (9, -29), giving 9 + 0 - 9 = 0, on the edge. The centre itself gives -15 - 9
// = -24.
float roundedBox(vec2 p, vec2 c, vec2 half, float radius) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Clamping t to the ends makes this a bar with round caps that reach halfWidth past a and b. The
// two points must differ, because dot(ab, ab) is the divisor.
float segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab) - halfWidth;
}

// The round caps of neighbouring segments overlap, which rounds the joints. With fewer than two
// points the result stays at 1e9, far outside, and nothing is painted.
float polyline(vec2 p, std::span<const vec2> points, float halfWidth) {
    float d = 1e9f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        d = std::min(d, segment(p, points[i], points[i + 1], halfWidth));
    return d;
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. Starting at -90
// degrees points the star up, since y grows downward: centre (64, 68) with outer radius 60 puts
// the first corner at (64, 8).
std::vector<vec2> starPoints(vec2 c, float outer, float inner) {
    std::vector<vec2> pts;
    for (int k = 0; k < 10; ++k) {
        const float a = -0.5f * kPi + kPi * k / 5.0f;
        const float r = k % 2 == 0 ? outer : inner;
        pts.push_back(c + r * vec2(std::cos(a), std::sin(a)));
    }
    return pts;
}

// ---- painting ----

// A float RGBA surface, premultiplied while painting; y grows downward.
class Painter {
public:
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, vec4(0.0f)) {}

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints `colour(p)` (straight alpha) where `sdf(p)` < 0, with a one
    // pixel antialiased edge, or a soft one `blur` pixels wide.
    template <class Sdf, class Colour>
    void fillWith(Sdf&& sdf, Colour&& colour, float blur = 1.0f) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // Sampled at the pixel's centre, so shapes with whole-number edges fall exactly
                // between two pixels and stay sharp.
                const vec2 p(x + 0.5f, y + 0.5f);
                const float d = sdf(p);
                // The ramp is centred on the edge: with blur 1, d = -0.5 gives full cover, 0 gives
                // half and 0.5 none. A wider blur also reaches outward, so blur 4 still paints
                // until d = 2. Sprites need that much room at their borders.
                const float cover = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                const vec4 c = colour(p);
                const float a = c.w * cover;
                vec4& dst = px_[static_cast<std::size_t>(y) * w_ + x];
                // Source-over with premultiplied colour. Half-covered white over opaque black
                // gives a = 0.5, colour 0.5 and alpha 0.5 + 1 * 0.5 = 1, so an antialiased edge
                // leaves no hole in what lies beneath.
                dst = vec4(vec3(c) * a, a) + dst * (1.0f - a);
            }
        }
    }
    template <class Sdf>
    void fill(Sdf&& sdf, vec4 colour, float blur = 1.0f) {
        fillWith(
            sdf, [colour](vec2) { return colour; }, blur);
    }
    // An outline of `width` pixels around the shape, then the shape.
    template <class Sdf, class Colour>
    void outlinedWith(Sdf&& sdf, Colour&& colour, vec4 outline, float width) {
        // The outline is the whole shape grown by `width`, not just a band, so a translucent
        // `colour` lets it show through from below.
        fill([&](vec2 p) { return sdf(p) - width; }, outline);
        fillWith(sdf, colour);
    }
    template <class Sdf>
    void outlined(Sdf&& sdf, vec4 colour, vec4 outline, float width) {
        outlinedWith(
            sdf, [colour](vec2) { return colour; }, outline, width);
    }

    // Straight-alpha pixel, for copying out.
    vec4 straight(int x, int y) const {
        // Undoes the premultiplication for the atlas. Untouched pixels have alpha 0 and must skip
        // the division.
        const vec4 c = px_[static_cast<std::size_t>(y) * w_ + x];
        return c.w > 0.0f ? vec4(vec3(c) / c.w, c.w) : vec4(0.0f);
    }

private:
    int w_, h_;
    std::vector<vec4> px_;
};

// Top to bottom between rows y0 and y1.
auto vertical(vec4 top, vec4 bottom, float y0, float y1) {
    // Captures by value because the returned function outlives this call's parameters. Rows beyond
    // y0 and y1 keep the end colours; y0 and y1 must differ.
    return [=](vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

constexpr vec4 kInk{0.10f, 0.11f, 0.14f, 1.0f};  // icon outlines
constexpr vec4 kShade{0.0f, 0.0f, 0.0f, 0.35f};  // glyph outlines and drop shadows
constexpr vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// ---- task icons (128²) ----

void wheelIcon(Painter& g) {
    const vec2 c(64, 64);
    g.fill([&](vec2 p) { return circle(p, c, 58); }, kInk);
    // Tyre with tread blocks.
    g.fillWith([&](vec2 p) { return circle(p, c, 55); },
               [&](vec2 p) {
                   const vec2 d = p - c;
                   // Turns the angle into -8 .. 8, one unit per tread block of 22.5 degrees; the
                   // first quarter of each unit is a groove. Subtracting the floor keeps this
                   // right for negative angles (-7.9 gives 0.1), and as 16 is whole the pattern
                   // also meets at the left, where atan2 jumps.
                   const float a = std::atan2(d.y, d.x) / (2.0f * kPi) * 16.0f;
                   const bool groove = glm::length(d) > 47.0f && a - std::floor(a) < 0.25f;
                   return groove ? vec4(0.12f, 0.12f, 0.13f, 1) : vec4(0.24f, 0.24f, 0.26f, 1);
               });
    g.fill([&](vec2 p) { return circle(p, c, 36); }, kInk);
    g.fillWith([&](vec2 p) { return circle(p, c, 34); },
               vertical({0.90f, 0.92f, 0.95f, 1}, {0.60f, 0.63f, 0.68f, 1}, 30, 98));
    g.fill([&](vec2 p) { return ring(p, c, 27, 1.5f); }, {0.50f, 0.53f, 0.58f, 1});
    for (int k = 0; k < 5; ++k) {
        const float a = -0.5f * kPi + 2.0f * kPi * k / 5.0f;
        const vec2 nut = c + 18.0f * vec2(std::cos(a), std::sin(a));
        g.outlined([&](vec2 p) { return circle(p, nut, 4.5f); }, vec4(0.85f, 0.86f, 0.88f, 1),
                   {0.3f, 0.31f, 0.34f, 1}, 1.5f);
    }
    g.outlined([&](vec2 p) { return circle(p, c, 8); }, vec4(0.72f, 0.74f, 0.78f, 1), {0.3f, 0.31f, 0.34f, 1},
               2.0f);
}

void paintIcon(Painter& g) {
    // Spray mist first, so the can sits in front of it.
    const vec2 dots[] = {{86, 30}, {100, 22}, {112, 36}, {96, 44}, {114, 14}, {108, 54}, {88, 14}};
    const vec4 mist[] = {
        {0.95f, 0.25f, 0.2f, 1}, {0.2f, 0.5f, 0.95f, 1}, {1.0f, 0.8f, 0.1f, 1}, {0.2f, 0.75f, 0.3f, 1}};
    // The bound must match the length of `dots`. Radii cycle through 4, 5.5 and 7 and colours
    // through the four in `mist`: k = 5 gives radius 7 and the second colour.
    for (int k = 0; k < 7; ++k)
        g.outlined([&](vec2 p) { return circle(p, dots[k], 4.0f + (k % 3) * 1.5f); }, mist[k % 4], kInk,
                   2.0f);
    auto body = [](vec2 p) { return roundedBox(p, {50, 80}, {24, 38}, 9); };
    auto shoulder = [](vec2 p) { return roundedBox(p, {50, 38}, {16, 8}, 5); };
    auto nozzle = [](vec2 p) { return roundedBox(p, {54, 24}, {8, 6}, 2); };
    // One ink silhouette for the joined parts, painted before them. Outlining each part separately
    // would draw ink across the places where they meet.
    g.fill([&](vec2 p) { return std::min({body(p), shoulder(p), nozzle(p)}) - 4.0f; }, kInk);
    g.fill(nozzle, {0.25f, 0.26f, 0.3f, 1});
    g.fillWith(shoulder, vertical({0.85f, 0.86f, 0.9f, 1}, {0.6f, 0.62f, 0.66f, 1}, 30, 46));
    g.fillWith(body, [](vec2 p) {
        // A bell-shaped highlight centred on x = 38: the mix is 0.6 there and has dropped to about
        // 0.22 six pixels away.
        const float shine = std::exp(-std::pow((p.x - 38.0f) / 6.0f, 2.0f));
        return glm::mix(vec4(0.82f, 0.14f, 0.12f, 1), vec4(1.0f, 0.55f, 0.5f, 1), 0.6f * shine);
    });
    g.fill(
        [](vec2 p) {
            // The intersection with the can's own box trims the label to the body's outline, so a
            // change to `body` must be repeated here.
            return std::max(roundedBox(p, {50, 84}, {24, 9}, 0), roundedBox(p, {50, 80}, {24, 38}, 9));
        },
        {0.97f, 0.95f, 0.9f, 1});
    g.fill([](vec2 p) { return roundedBox(p, {50, 84}, {12, 3}, 1.5f); }, {0.82f, 0.14f, 0.12f, 1});
}

void hammerIcon(Painter& g) {
    const vec2 a(30, 106), b(84, 46);
    // Unit axes of the tilted hammer: `along` runs up the handle and `across` to the lower right,
    // towards the striking face. The head, the shading and the impact lines are all placed in
    // these axes, so moving a or b turns the whole drawing.
    const vec2 along = glm::normalize(b - a), across(-along.y, along.x);
    const vec2 hc = b + along * 4.0f;
    const std::vector<vec2> head{hc + across * 34.0f + along * 13.0f, hc - across * 30.0f + along * 13.0f,
                                 hc - across * 30.0f - along * 13.0f, hc + across * 34.0f - along * 13.0f};
    auto handle = [&](vec2 p) { return segment(p, a, b, 8); };
    auto headShape = [&](vec2 p) { return polygonDistance(p, head) - 3.0f; };
    // Impact lines at the striking face.
    const vec2 face = hc + across * 40.0f;
    for (int k = -1; k <= 1; ++k) {
        // The middle line points straight out along `across`; the outer two lean about 27 degrees
        // to either side (tangent 0.5).
        const vec2 dir = glm::normalize(across + along * (0.5f * k));
        g.fill([&](vec2 p) { return segment(p, face + dir * 8.0f, face + dir * 18.0f, 3.0f); },
               {1.0f, 0.75f, 0.1f, 1});
    }
    g.fill([&](vec2 p) { return std::min(handle(p), headShape(p)) - 4.0f; }, kInk);
    g.fillWith(handle, [&](vec2 p) {
        // t runs from -1 to 1 over the handle's half width of 8 and is mapped to 0 .. 1 for the
        // mix. The head does the same along its depth, where 16 is its half depth of 13 plus the
        // rounding of 3.
        const float t = glm::dot(p - a, across) / 8.0f;
        return glm::mix(vec4(0.78f, 0.55f, 0.3f, 1), vec4(0.55f, 0.35f, 0.18f, 1),
                        std::clamp(0.5f + 0.5f * t, 0.0f, 1.0f));
    });
    g.fill([&](vec2 p) { return segment(p, a, a + along * 22.0f, 8.5f); }, {0.2f, 0.2f, 0.22f, 1});  // grip
    g.fillWith(headShape, [&](vec2 p) {
        const float t = glm::dot(p - hc, along) / 16.0f;
        return glm::mix(vec4(0.88f, 0.9f, 0.93f, 1), vec4(0.5f, 0.53f, 0.58f, 1),
                        std::clamp(0.5f + 0.5f * t, 0.0f, 1.0f));
    });
}

void stickerIcon(Painter& g) {
    // A square sticker with its bottom-right corner peeling up.
    const float cut = 190.0f;  // the corner beyond x + y = cut is folded over
    auto sheet = [&](vec2 p) {
        // Dividing by the square root of 2 turns the excess of x + y into pixels, which keeps the
        // cut edge's antialiasing one pixel wide. (100, 100) is 10 over the cut, or about 7.1
        // pixels outside.
        return std::max(roundedBox(p, {64, 64}, {48, 48}, 14), (p.x + p.y - cut) / std::sqrt(2.0f));
    };
    // The folded flap: the cut-off corner mirrored over the cut line.
    const std::vector<vec2> fold{{cut - 112, 112}, {112, cut - 112}, {cut - 112, cut - 112}};
    auto flap = [&](vec2 p) { return polygonDistance(p, fold) - 2.0f; };
    g.fill([&](vec2 p) { return std::min(sheet(p), flap(p)) - 4.0f; }, kInk);
    g.fillWith(sheet, vertical({1.0f, 0.86f, 0.3f, 1}, {1.0f, 0.62f, 0.1f, 1}, 16, 112));
    const std::vector<vec2> star = starPoints({58, 58}, 27, 12);
    g.outlined([&](vec2 p) { return polygonDistance(p, star) - 2.0f; }, vec4(1.0f, 1.0f, 1.0f, 1),
               {0.85f, 0.4f, 0.05f, 1}, 3.0f);
    // A soft shadow that reaches about 2 pixels beyond the flap. It has to come after the sheet
    // and before the flap itself.
    g.fill([&](vec2 p) { return flap(p) + 1.0f; }, {0.0f, 0.0f, 0.0f, 0.25f}, 6.0f);
    g.fillWith(flap, vertical({0.98f, 0.97f, 0.92f, 1}, {0.8f, 0.78f, 0.72f, 1}, cut - 112, 112));
}

void engineIcon(Painter& g) {
    auto block = [](vec2 p) {
        return std::min({roundedBox(p, {62, 72}, {38, 24}, 5), roundedBox(p, {64, 42}, {26, 8}, 3),
                         roundedBox(p, {64, 28}, {8, 7}, 2), roundedBox(p, {18, 72}, {8, 14}, 3),
                         roundedBox(p, {106, 70}, {8, 10}, 3), roundedBox(p, {44, 102}, {10, 6}, 2),
                         roundedBox(p, {80, 102}, {10, 6}, 2)});
    };
    g.fill([&](vec2 p) { return block(p) - 4.0f; }, kInk);
    // Light metal: the icon stands on the HUD's dark check-list rows.
    g.fillWith(block, vertical({0.95f, 0.96f, 0.99f, 1}, {0.68f, 0.73f, 0.81f, 1}, 20, 108));
    for (int k = 0; k < 3; ++k) {
        const float x = 42.0f + 20.0f * k;
        g.fill([&](vec2 p) { return roundedBox(p, {x, 74}, {4, 14}, 2); }, {0.3f, 0.33f, 0.38f, 1});
    }
    g.outlined(
        [](vec2 p) {
            return circle(p, {62, 42}, 4);
        },
        vec4(1.0f, 0.62f, 0.1f, 1), {0.3f, 0.33f, 0.38f, 1}, 1.5f);
}

void bulbIcon(Painter& g) {
    const vec2 c(64, 50);
    for (int k = 0; k < 5; ++k) {
        // Rays at -170, -130, -90, -50 and -10 degrees: a fan over the upper half, clear of the
        // neck below.
        const float a = glm::radians(-170.0f + 40.0f * k);
        const vec2 d(std::cos(a), std::sin(a));
        g.fill([&](vec2 p) { return segment(p, c + d * 44.0f, c + d * 56.0f, 3.5f); },
               {1.0f, 0.72f, 0.1f, 1});
    }
    auto glass = [&](vec2 p) {
        const float k = 8.0f;  // smooth union of the globe and the neck
        const float a = circle(p, c, 30), b = roundedBox(p, {64, 84}, {14, 10}, 4);
        // h blends the two distances only where they differ by less than k; elsewhere the result
        // is the plain minimum. Where a = b = 1, h is 0.5 and the result is 1 - 8 * 0.25 = -1, so
        // the crease between globe and neck is filled in.
        const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
        return glm::mix(b, a, h) - k * h * (1.0f - h);
    };
    auto base = [](vec2 p) { return roundedBox(p, {64, 100}, {13, 9}, 3); };
    auto tip = [](vec2 p) { return roundedBox(p, {64, 112}, {6, 4}, 2); };
    g.fill([&](vec2 p) { return std::min({glass(p), base(p), tip(p)}) - 4.0f; }, kInk);
    g.fillWith(glass, [&](vec2 p) {
        const float r = glm::distance(p, c + vec2(-8, -8)) / 40.0f;
        return glm::mix(vec4(1.0f, 0.98f, 0.75f, 1), vec4(1.0f, 0.78f, 0.15f, 1), std::clamp(r, 0.0f, 1.0f));
    });
    g.fill([&](vec2 p) { return circle(p, c + vec2(-12, -12), 7); }, {1.0f, 1.0f, 1.0f, 0.85f});
    g.fillWith(base, [](vec2 p) {
        // Cuts the base, rows 91 to 109, into four bands of 4.5 pixels; the second and fourth are
        // dark.
        const bool thread = static_cast<int>(std::floor((p.y - 91.0f) / 4.5f)) % 2 == 1;
        return thread ? vec4(0.5f, 0.52f, 0.56f, 1) : vec4(0.78f, 0.8f, 0.84f, 1);
    });
    g.fill(tip, {0.25f, 0.26f, 0.3f, 1});
}

void steeringIcon(Painter& g) {
    const vec2 c(64, 64);
    auto spokes = [&](vec2 p) {
        return std::min(
            {segment(p, c, {18, 56}, 7), segment(p, c, {110, 56}, 7), segment(p, c, {64, 108}, 7)});
    };
    auto wheel = [&](vec2 p) { return std::min({ring(p, c, 46, 8), spokes(p), circle(p, c, 14)}); };
    g.fill([&](vec2 p) { return wheel(p) - 4.0f; }, kInk);
    g.fillWith([&](vec2 p) { return ring(p, c, 46, 8); },
               vertical({0.42f, 0.44f, 0.48f, 1}, {0.16f, 0.17f, 0.2f, 1}, 10, 118));
    g.fill(
        [&](vec2 p) {
            // The vertical strip, 10 pixels wide, crosses the rim at the top and at the bottom.
            // Adding 100 below row 40 pushes the lower crossing outside, leaving just the top
            // mark.
            return std::max(ring(p, c, 46, 8), std::abs(p.x - 64.0f) - 5.0f) + (p.y > 40 ? 100.0f : 0.0f);
        },
        {0.9f, 0.15f, 0.12f, 1});  // top-centre mark
    g.fillWith(spokes, vertical({0.75f, 0.77f, 0.8f, 1}, {0.45f, 0.47f, 0.52f, 1}, 50, 108));
    g.outlinedWith([&](vec2 p) { return circle(p, c, 13); },
                   vertical({0.85f, 0.86f, 0.9f, 1}, {0.5f, 0.52f, 0.56f, 1}, 52, 76),
                   {0.25f, 0.26f, 0.3f, 1}, 2.0f);
}

// ---- marks (128²) ----

void tickIcon(Painter& g) {
    const vec2 pts[] = {{26, 66}, {52, 92}, {104, 34}};
    auto check = [&](vec2 p) { return polyline(p, pts, 11); };
    // The shadow fades out 8 pixels from the tick (6 plus half the blur), so it shows beyond the
    // white outline of 5.
    g.fill([&](vec2 p) { return check(p) - 6.0f; }, kShade, 4.0f);
    g.outlinedWith(check, vertical({0.4f, 0.9f, 0.45f, 1}, {0.12f, 0.62f, 0.22f, 1}, 30, 100), kWhite, 5.0f);
}

void lockIcon(Painter& g) {
    auto shackle = [](vec2 p) {
        // The arc counts only above its centre row. The legs take over at x = 64 - 25 and 64 + 25
        // with the same half width, and their round caps hide the arc's cut ends. They run on to
        // row 70, behind the body that starts at row 56.
        const float arc = p.y < 52.0f ? ring(p, {64, 52}, 25, 6) : 1e9f;
        return std::min({arc, segment(p, {39, 52}, {39, 70}, 6), segment(p, {89, 52}, {89, 70}, 6)});
    };
    auto body = [](vec2 p) { return roundedBox(p, {64, 86}, {38, 30}, 9); };
    g.fill([&](vec2 p) { return std::min(shackle(p), body(p)) - 4.0f; }, kInk);
    g.fillWith(shackle, vertical({0.9f, 0.91f, 0.94f, 1}, {0.55f, 0.57f, 0.62f, 1}, 20, 70));
    g.fillWith(body, vertical({1.0f, 0.82f, 0.3f, 1}, {0.82f, 0.55f, 0.1f, 1}, 56, 116));
    g.fill(
        [](vec2 p) {
            return std::min(circle(p, {64, 80}, 8), roundedBox(p, {64, 94}, {3.5f, 10}, 2));
        },
        {0.3f, 0.2f, 0.06f, 1});
}

void coinIcon(Painter& g) {
    const vec2 c(64, 64);
    g.fill([&](vec2 p) { return circle(p, c, 58); }, {0.55f, 0.36f, 0.04f, 1});
    g.fillWith([&](vec2 p) { return circle(p, c, 54); },
               vertical({1.0f, 0.86f, 0.3f, 1}, {0.9f, 0.6f, 0.08f, 1}, 10, 118));
    g.fill([&](vec2 p) { return ring(p, c, 43, 2.5f); }, {0.78f, 0.5f, 0.06f, 1});
    // The same star is drawn dark here and then light two pixels higher, which makes it look
    // raised.
    const std::vector<vec2> star = starPoints({64, 66}, 26, 11);
    g.fill([&](vec2 p) { return polygonDistance(p, star) - 1.5f; }, {0.78f, 0.5f, 0.06f, 1});
    g.fill(
        [&](vec2 p) {
            return polygonDistance(p, starPoints({64, 64}, 26, 11)) - 1.5f;
        },
        {1.0f, 0.92f, 0.55f, 1});
    // Intersecting with a negated distance subtracts that disc. As it is shifted to the lower
    // right, only a crescent of shine at the upper left is left.
    g.fill([&](vec2 p) { return std::max(circle(p, c, 50), -circle(p, c + vec2(8, 10), 52)); },
           {1.0f, 1.0f, 1.0f, 0.35f});
}

void starIcon(Painter& g, bool lit) {
    // Both states share one geometry, so swapping the lit and unlit sprites does not move the
    // star.
    const std::vector<vec2> pts = starPoints({64, 68}, 60, 26);
    auto star = [&](vec2 p) { return polygonDistance(p, pts) - 3.0f; };
    if (lit) {
        g.outlinedWith(star, vertical({1.0f, 0.9f, 0.35f, 1}, {1.0f, 0.6f, 0.05f, 1}, 10, 110),
                       {0.6f, 0.32f, 0.02f, 1}, 4.0f);
        g.fill([&](vec2 p) { return std::max(star(p) + 8.0f, p.y - 62.0f); }, {1.0f, 1.0f, 1.0f, 0.3f});
    } else {
        g.outlinedWith(star, vertical({0.45f, 0.47f, 0.52f, 0.9f}, {0.3f, 0.32f, 0.36f, 0.9f}, 10, 110),
                       {0.18f, 0.19f, 0.22f, 0.9f}, 4.0f);
    }
}

// ---- controls ----

// A white disc or pill, lighter at the top, with a soft shadow below.
template <class Sdf>
void whiteControl(Painter& g, Sdf&& shape, float top, float bottom) {
    // `shape` is sampled three pixels higher, which moves the shadow down by three. It ends about
    // 4 pixels below the shape, so the sprite must leave that margin: the round button ends at row
    // 118 of 128.
    g.fill([&](vec2 p) { return shape(p - vec2(0, 3)) + 1.0f; }, kShade, 4.0f);
    g.fill([&](vec2 p) { return shape(p); }, {0.70f, 0.72f, 0.76f, 1});
    g.fillWith([&](vec2 p) { return shape(p) + 2.5f; },
               vertical(kWhite, {0.84f, 0.85f, 0.88f, 1}, top, bottom));
    // The gloss covers the upper 40 percent, inset by 6 pixels. `top` and `bottom` must be the
    // shape's own rows: 6 and 118 cut it at row 50.8.
    g.fill([&](vec2 p) { return std::max(shape(p) + 6.0f, p.y - (top + 0.4f * (bottom - top))); },
           {1.0f, 1.0f, 1.0f, 0.5f});
}

void roundButton(Painter& g) {
    whiteControl(
        g,
        [](vec2 p) {
            return circle(p, {64, 62}, 56);
        },
        6, 118);
}

void pillButton(Painter& g) {
    whiteControl(
        g,
        [](vec2 p) {
            // A radius equal to the half height makes the ends full semicircles.
            return roundedBox(p, {128, 46}, {122, 40}, 40);
        },
        6, 86);
}

// Corners that stay small however the card is stretched, so text has room
// right up to its inner margin.
void cardButton(Painter& g) {
    whiteControl(
        g,
        [](vec2 p) {
            return roundedBox(p, {64, 62}, {58, 56}, 14);
        },
        6, 118);
}

void panel(Painter& g) {
    auto shape = [&](vec2 p) { return roundedBox(p, {256, 192}, {250, 186}, 40); };
    g.fill(shape, {0.86f, 0.92f, 1.0f, 1});
    // This leaves a pale frame of 7 pixels. The inner colour's alpha of 0.95 lies over an opaque
    // fill, so the panel itself comes out opaque with a slight tint of the frame colour (0.95 + 1
    // * 0.05 = 1).
    g.fillWith([&](vec2 p) { return shape(p) + 7.0f; },
               vertical({0.17f, 0.22f, 0.33f, 0.95f}, {0.10f, 0.13f, 0.21f, 0.95f}, 6, 378));
}

// A white glyph with a faint dark outline.
template <class Sdf>
void glyph(Painter& g, Sdf&& shape) {
    g.fill([&](vec2 p) { return shape(p) - 4.0f; }, kShade, 2.0f);
    g.fill(shape, kWhite);
}

void pauseGlyph(Painter& g) {
    glyph(g, [](vec2 p) {
        return std::min(roundedBox(p, {44, 64}, {13, 40}, 5), roundedBox(p, {84, 64}, {13, 40}, 5));
    });
}

void playGlyph(Painter& g) {
    const std::vector<vec2> tri{{42, 26}, {104, 64}, {42, 102}};
    glyph(g, [&](vec2 p) { return polygonDistance(p, tri) - 6.0f; });
}

void closeGlyph(Painter& g) {
    glyph(g, [](vec2 p) {
        return std::min(segment(p, {34, 34}, {94, 94}, 10), segment(p, {94, 34}, {34, 94}, 10));
    });
}

void arrowGlyph(Painter& g, bool left) {
    const vec2 r[] = {{46, 22}, {88, 64}, {46, 106}};
    // The right arrow mirrored about x = 64, so the pair lines up: 46 becomes 82 and 88 becomes
    // 40.
    const vec2 l[] = {{82, 22}, {40, 64}, {82, 106}};
    glyph(g, [&](vec2 p) {
        return polyline(p, left ? std::span<const vec2>(l) : std::span<const vec2>(r), 12);
    });
}

void joystickRing(Painter& g) {
    const vec2 c(128, 128);
    g.fill([&](vec2 p) { return circle(p, c, 124); }, {1.0f, 1.0f, 1.0f, 0.16f});
    g.fill([&](vec2 p) { return ring(p, c, 119, 5); }, {1.0f, 1.0f, 1.0f, 0.75f});
    g.fill([&](vec2 p) { return ring(p, c, 62, 1.5f); }, {1.0f, 1.0f, 1.0f, 0.3f});
    for (int k = 0; k < 4; ++k) {
        // Four arrowheads a quarter turn apart. Each has its tip at radius 106 and its base at 92,
        // between the thin inner ring and the rim that starts at 114.
        const float a = 0.5f * kPi * k;
        const vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        const std::vector<vec2> tri{c + d * 106.0f, c + d * 92.0f + n * 10.0f, c + d * 92.0f - n * 10.0f};
        g.fill([&](vec2 p) { return polygonDistance(p, tri) - 1.5f; }, {1.0f, 1.0f, 1.0f, 0.6f});
    }
}

void joystickKnob(Painter& g) {
    whiteControl(
        g,
        [](vec2 p) {
            return circle(p, {64, 62}, 54);
        },
        8, 116);
    g.fill([](vec2 p) { return ring(p, {64, 62}, 34, 2.0f); }, {0.7f, 0.72f, 0.76f, 0.6f});
}

void progressBackground(Painter& g) {
    auto shape = [](vec2 p) { return roundedBox(p, {240, 24}, {236, 20}, 20); };
    g.fill(shape, {0.86f, 0.92f, 1.0f, 0.9f});
    g.fill([&](vec2 p) { return shape(p) + 3.0f; }, {0.08f, 0.09f, 0.12f, 0.85f});
}

void progressFill(Painter& g) {
    // Same sprite size and centre as the progress background, with both half sizes 4 pixels
    // smaller. Drawn over the same rectangle, the fill sits just within the 3 pixel rim, so the
    // two shapes must be changed together.
    auto shape = [](vec2 p) { return roundedBox(p, {240, 24}, {232, 16}, 16); };
    g.fillWith(shape, vertical(kWhite, {0.78f, 0.8f, 0.84f, 1}, 8, 40));
    g.fill([&](vec2 p) { return std::max(shape(p) + 4.0f, p.y - 20.0f); }, {1.0f, 1.0f, 1.0f, 0.5f});
}

void alertBar(Painter& g) {
    auto shape = [](vec2 p) { return roundedBox(p, {240, 40}, {236, 36}, 24); };
    g.fill(shape, {1.0f, 0.8f, 0.2f, 1});
    g.fillWith([&](vec2 p) { return shape(p) + 4.0f; },
               vertical({0.14f, 0.14f, 0.19f, 0.9f}, {0.08f, 0.08f, 0.12f, 0.9f}, 4, 76));
}

void whiteSquare(Painter& g) {
    // A constant distance far inside gives full cover everywhere, without an antialiased border.
    g.fill([](vec2) { return -1e9f; }, kWhite);
}

// ---- atlas ----

struct Entry {
    const char* name;
    int w, h;
    std::function<void(Painter&)> draw;
    // Points into the UiSprites being filled, which must stay alive and in place until the entry
    // has been painted.
    ww::SpritePtr* out;
    // Keeps smooth sampling at the rect's edge from reaching the transparent gap. The white square
    // trims 4 from each side and so uses just its middle 8 × 8 pixels.
    vec2 inset{0.0f};  // pixels trimmed from each side of the sprite's rect
};

}  // namespace

const ww::SpritePtr& UiSprites::taskIcon(int code) const {
    static const ww::SpritePtr none;
    // Codes start at 1, so code 1 is taskIcons[0]. Other codes log a warning and get the static
    // `none`, which lets the function return a reference that stays valid.
    if (code < 1 || code > kTaskIconCount) {
        ww::Log::warn("No task icon for task code ", code, " (1 to ", kTaskIconCount, ")");
        return none;
    }
    return taskIcons[static_cast<std::size_t>(code - 1)];
}

namespace {

// Every sprite: its name, its size in the atlas, how it is drawn and where it goes.
std::vector<Entry> spriteList(UiSprites& s) {
    // Entries of equal height are packed in this order, so inserting or moving a line shifts the
    // atlas places of those after it. The sizes must match the coordinates used in the draw
    // functions, which do not scale.
    return {
        {"TaskWheel", 128, 128, wheelIcon, &s.taskIcons[0]},
        {"TaskPaint", 128, 128, paintIcon, &s.taskIcons[1]},
        {"TaskDent", 128, 128, hammerIcon, &s.taskIcons[2]},
        {"TaskSticker", 128, 128, stickerIcon, &s.taskIcons[3]},
        {"TaskEngine", 128, 128, engineIcon, &s.taskIcons[4]},
        {"TaskLight", 128, 128, bulbIcon, &s.taskIcons[5]},
        {"TaskDrive", 128, 128, steeringIcon, &s.taskIcons[6]},
        {"Tick", 128, 128, tickIcon, &s.tick},
        {"Lock", 128, 128, lockIcon, &s.lock},
        {"Coin", 128, 128, coinIcon, &s.coin},
        {"StarLit", 128, 128, [](Painter& g) { starIcon(g, true); }, &s.starLit},
        {"StarUnlit", 128, 128, [](Painter& g) { starIcon(g, false); }, &s.starUnlit},
        {"RoundButton", 128, 128, roundButton, &s.roundButton},
        {"Panel", 512, 384, panel, &s.panel},
        {"PillButton", 256, 96, pillButton, &s.pillButton},
        {"CardButton", 128, 128, cardButton, &s.cardButton},
        {"Pause", 128, 128, pauseGlyph, &s.pause},
        {"Play", 128, 128, playGlyph, &s.play},
        {"Close", 128, 128, closeGlyph, &s.close},
        {"ArrowLeft", 128, 128, [](Painter& g) { arrowGlyph(g, true); }, &s.arrowLeft},
        {"ArrowRight", 128, 128, [](Painter& g) { arrowGlyph(g, false); }, &s.arrowRight},
        {"JoystickRing", 256, 256, joystickRing, &s.joystickRing},
        {"JoystickKnob", 128, 128, joystickKnob, &s.joystickKnob},
        {"ProgressBackground", 480, 48, progressBackground, &s.progressBackground},
        {"ProgressFill", 480, 48, progressFill, &s.progressFill},
        {"AlertBar", 480, 80, alertBar, &s.alertBar},
        {"White", 16, 16, whiteSquare, &s.white, {4.0f, 4.0f}},
    };
}

// The drawing of `e` into the atlas at (x, y), and its sprite.
void paintInto(const ww::TexturePtr& atlas, const Entry& e, int x, int y) {
    // Drawing on a surface of the entry's own size clips it there, so a soft edge cannot spill
    // into a neighbour in the atlas.
    Painter g(e.w, e.h);
    e.draw(g);
    for (int py = 0; py < e.h; ++py) {
        for (int px = 0; px < e.w; ++px) {
            const vec4 c = g.straight(px, py);
            // Clamped before the conversion because a byte cannot hold values beyond 0 .. 255;
            // rounding makes 0.35 into 89.
            atlas->setPixel(x + px, y + py, glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)));
        }
    }
    auto sprite = std::make_shared<ww::Sprite>();
    sprite->name = e.name;
    sprite->texture = atlas;
    // UVs count from the same corner as the pixel rows, with no flip. A 128 pixel sprite at (776,
    // 0) spans u 0.758 to 0.883 and v 0 to 0.125.
    sprite->uvMin = (vec2(x, y) + e.inset) / static_cast<float>(kAtlasSize);
    sprite->uvMax = (vec2(x + e.w, y + e.h) - e.inset) / static_cast<float>(kAtlasSize);
    *e.out = std::move(sprite);
}

}  // namespace

UiSprites makeUiSprites() {
    UiSprites s;
    std::vector<Entry> entries = spriteList(s);

    auto atlas = std::make_shared<ww::Texture>("UiAtlas", kAtlasSize, kAtlasSize, glm::u8vec4(0, 0, 0, 0));
    atlas->smooth = true;
    atlas->repeat = false;

    // Shelf packing, tallest first (stable, so the layout never changes).
    std::vector<Entry*> order;
    // These pointers, like those in `entries` to the members of `s`, require that `entries` is not
    // resized from here on.
    for (Entry& e : entries) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0;
    for (Entry* e : order) {
        // Starts a new shelf below the tallest sprite of the current one. The panel (512 wide),
        // joystick ring (256) and wheel icon fill the first up to x = 908; the paint icon would
        // end at 1036, so it goes to (0, 388), that is 384 plus the gap.
        if (x + e->w > kAtlasSize) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        if (y + e->h > kAtlasSize) {
            ww::Log::error("UI atlas is full: sprite '", e->name, "' left out");
            // The sprite's pointer in `s` is then never assigned. The loop goes on, since a later,
            // shorter sprite may still fit.
            continue;
        }
        paintInto(atlas, *e, x, y);
        x += e->w + kGap;
        shelf = std::max(shelf, e->h);
    }
    s.atlas = atlas;
    return s;
}

const UiSprites& uiSprites() {
    // Built on the first call, which therefore bears the cost of drawing the whole atlas; C++ runs
    // this initialisation once even if threads race. Calling makeUiSprites directly draws a
    // separate atlas each time.
    static const UiSprites sprites = makeUiSprites();
    return sprites;
}

}  // namespace art
