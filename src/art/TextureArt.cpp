/*
 * Paints the surface, lens, sticker and sign images in code and hands each out as a texture. A
 * public getter calls its draw function, which fills a Canvas from the base colour up to the
 * details, later shapes covering earlier ones, and ends in toTexture. Noise and random draws start
 * from seeds written into each draw function, so changing a seed, or the order of draws from an
 * Rng, changes the picture. Getters near the end keep their results in function-local statics;
 * checkerTexture and signTexture depend on free arguments and draw afresh on each call.
 */
#include "art/TextureArt.h"

#include "art/Canvas.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec4 grey(float v, float a = 1.0f) { return {v, v, v, a}; }
// Clamps t, so a weight outside 0..1 gives one of the two end colours and does not overshoot.
// Alpha is blended along with the colour.
glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Scales pixel coordinates so the whole tile spans `cells` noise cells and passes the same number
// as the wrap period, which makes the right and bottom edges meet the left and top. With size 256
// and cells 8, pixel 128 lands at noise coordinate 4. More cells mean finer detail.
float fbmAt(std::uint64_t seed, int x, int y, int size, int cells, int octaves) {
    return fbmTiled(seed, static_cast<float>(x) * cells / size, static_cast<float>(y) * cells / size, octaves,
                    cells);
}

// Smooth 0 → 1 as v goes from edge0 to edge1.
float ramp(float v, float edge0, float edge1) {
    // The edges must differ, since their difference is the divisor. With edges 0.58 and 0.66, a
    // value of 0.60 gives t = 0.25 and a result of about 0.16, while 0.62 gives exactly the
    // middle, 0.5.
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Outline of a star as 2 * points vertices, alternating between the outer and inner radius at
// equal angles. With turn 0 the first tip lies straight towards smaller y: centre (64, 68) and
// outer 60 put it at (64, 8). `turn` is in radians.
std::vector<glm::vec2> starPoints(glm::vec2 c, float outer, float inner, int points, float turn) {
    std::vector<glm::vec2> p;
    for (int k = 0; k < 2 * points; ++k) {
        const float a = turn + kPi * k / points;
        const float r = k % 2 == 0 ? outer : inner;
        p.push_back(c + r * glm::vec2(std::sin(a), -std::cos(a)));
    }
    return p;
}

}  // namespace

static ww::TexturePtr drawCarBodyCleanTexture() {
    constexpr int n = 256;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float grain = fbmAt(101, x, y, n, 64, 2);
            // The top four bits of the hash are all zero for about one pixel in 16, which scatters
            // the flakes without any visible grid.
            const float flake = (hashMix(102, x, y) >> 60) == 0 ? 0.03f : 0.0f;  // metallic sparkle
            c.set(x, y, grey(0.95f + 0.04f * grain + flake));
        }
    }
    return c.toTexture("CarBodyClean");
}

static ww::TexturePtr drawCarBodyStainedTexture() {
    constexpr int n = 256;
    Canvas c(n, n);
    const glm::vec4 primer{0.62f, 0.62f, 0.60f, 1.0f};
    const glm::vec4 sanded{0.74f, 0.74f, 0.72f, 1.0f};
    const glm::vec4 grime{0.36f, 0.33f, 0.29f, 1.0f};
    const glm::vec4 rust{0.55f, 0.30f, 0.14f, 1.0f};
    const glm::vec4 rustDark{0.30f, 0.15f, 0.07f, 1.0f};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Broad primer with sanded patches, soft grime, then small rust
            // spots with dark cores and rust-brown streaks running down (u).
            glm::vec4 p = mix(primer, sanded, 0.8f * ramp(fbmAt(201, x, y, n, 3, 3), 0.58f, 0.66f));
            // Each layer is mixed over the result of the ones before, so the order decides what
            // shows: grime dulls the primer, and rust then covers the grime. The 0.55 factor keeps
            // some primer visible even in the thickest grime.
            p = mix(p, grime, 0.55f * ramp(fbmAt(202, x, y, n, 3, 4), 0.45f, 0.75f));
            // One noise value drives both rust layers. Rust is complete at 0.70 and the dark core
            // begins only at 0.73, so a core always sits inside a spot that is already fully
            // rusted. Separate noise fields would let cores appear on bare primer.
            const float r = fbmAt(203, x, y, n, 12, 4);
            p = mix(p, rust, ramp(r, 0.66f, 0.70f));
            p = mix(p, rustDark, ramp(r, 0.73f, 0.77f));
            // Three cells along x against 40 along y make each noise cell about 85 pixels long and
            // 6 high, which is what stretches the blobs into streaks. The last two arguments
            // repeat those counts so the streaks wrap.
            const float streak = valueNoiseTiled(204, static_cast<float>(x) * 3.0f / n,
                                                 static_cast<float>(y) * 40.0f / n, 3, 40);
            p = mix(p, mix(grime, rust, 0.4f), 0.45f * ramp(streak, 0.72f, 0.92f));
            // The fine grain scales the colour alone; alpha is set back to 1 so the paint stays
            // opaque.
            p = glm::vec4(glm::vec3(p) * (0.9f + 0.1f * fbmAt(205, x, y, n, 64, 2)), 1.0f);
            c.set(x, y, p);
        }
    }
    return c.toTexture("CarBodyStained");
}

static ww::TexturePtr drawConcreteFloorTexture() {
    constexpr int n = 256;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float base = 0.80f + 0.14f * fbmAt(301, x, y, n, 8, 4);
            // Six zero bits at the top of the hash pick about one pixel in 64 as a dark pit.
            const float pit = (hashMix(302, x, y) >> 58) == 0 ? -0.18f : 0.0f;
            c.set(x, y, grey(base + pit));
        }
    }
    // Oil stains, kept inside the tile so it still wraps.
    Rng rng(303);
    for (int k = 0; k < 2; ++k) {
        // Centres between 40 and 216 with a radius of at most 26 keep a stain within 14..242 of
        // the 256 pixels. Widening either range can push a stain over the edge, where it would be
        // cut off at the tile seam.
        const float cx = rng.range(40.0f, 216.0f), cy = rng.range(40.0f, 216.0f), r = rng.range(14.0f, 26.0f);
        c.fillCircle({cx, cy}, r, {0.3f, 0.29f, 0.27f, 0.18f});
        // The darker core is off centre but stays inside the stain: its offset of about 0.36 r
        // plus its radius of 0.55 r comes to less than r.
        c.fillCircle({cx + r * 0.3f, cy - r * 0.2f}, r * 0.55f, {0.25f, 0.24f, 0.22f, 0.18f});
    }
    // Slab joints every half tile (2 m), clear of the wrap so the tile edge shows no line of its own.
    for (int j : {n / 4, 3 * n / 4}) {
        // Joints at 64 and 192 are 128 pixels apart both within the tile and across the wrap, so
        // repeated slabs all have the same size.
        c.fillRect(j, 0, j + 2, n, grey(0.45f, 0.8f));
        c.fillRect(0, j, n, j + 2, grey(0.45f, 0.8f));
    }
    return c.toTexture("ConcreteFloor");
}

static ww::TexturePtr drawWallPanelTexture() {
    constexpr int n = 256;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Ribs: 8 a tile (every 0.5 m), lit on one flank, shaded on the other.
            const float rib = std::sin(2.0f * kPi * x * 8.0f / n);
            const float dirt = fbmAt(401, x, y, n, 4, 3);
            // Eight whole sine periods fit the tile, 32 pixels each, so the ribs join at the wrap.
            // Brightness peaks at x = 8 and is lowest at x = 24; dirt can take off up to 0.10
            // more.
            c.set(x, y, grey(0.86f + 0.08f * rib - 0.10f * ramp(dirt, 0.5f, 0.8f)));
        }
    }
    c.fillRect(0, 0, n, 3, grey(0.5f));  // horizontal seam
    // This joint covers only rows 128 to 255, so in a repeated wall it breaks off every half tile
    // instead of running through.
    c.fillRect(0, n / 2, 3, n, grey(0.55f));
    // Rivets sit at 16, 48 and so on up to 240, one per rib period, where the sine crosses zero
    // between the lit and the shaded flank.
    for (int x = 16; x < n; x += 32) c.fillCircle({static_cast<float>(x), 8.0f}, 2.5f, grey(0.55f));
    return c.toTexture("WallPanels");
}

static ww::TexturePtr drawAsphaltRoadTexture() {
    constexpr int n = 256;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float base = 0.62f + 0.16f * fbmAt(501, x, y, n, 16, 3);
            const std::uint64_t h = hashMix(502, x, y);
            // Each of the two tests on the top five bits matches about one pixel in 32, giving
            // equal shares of light and dark stones.
            const float stone = (h >> 59) == 0 ? 0.15f : ((h >> 59) == 1 ? -0.12f : 0.0f);
            c.set(x, y, grey(base + stone));
        }
    }
    const glm::vec4 paint{0.97f, 0.97f, 0.95f, 0.92f};
    c.fillRect(10, 0, 18, n, paint);
    c.fillRect(n - 18, 0, n - 10, n, paint);
    // The yellow line fills only the first half of the tile's height, so repeating the tile gives
    // dashes and gaps of equal length. The white edge lines run the full height and join up.
    c.fillRect(n / 2 - 4, 0, n / 2 + 4, n / 2, {0.98f, 0.80f, 0.15f, 0.92f});
    return c.toTexture("AsphaltRoad");
}

static ww::TexturePtr drawTyreTreadTexture() {
    Canvas c(128, 64, grey(0.55f));
    // Chevron grooves around the tyre (u), pointing across it (v).
    for (int k = 0; k < 8; ++k) {
        // Eight grooves 16 pixels apart fill the 128 pixel width exactly, so the spacing carries
        // on over the wrap.
        const float x = 16.0f * k;
        c.line({x, 2}, {x + 8, 30}, 4.0f, grey(0.25f));
        c.line({x + 8, 34}, {x, 62}, 4.0f, grey(0.25f));
    }
    c.fillRect(0, 30, 128, 34, grey(0.3f));
    // The noise comes after the grooves and the centre band so that it roughens them as well as
    // the rubber.
    c.modulateNoise(601, 8, 2, 0.15f);
    return c.toTexture("TyreTread");
}

ww::TexturePtr checkerTexture(int cells, glm::vec4 a, glm::vec4 b) {
    // The clamp keeps the canvas between 16 and 1024 pixels a side. Use an even count for a
    // repeating surface: with an odd one the first and last squares of a row share a colour and
    // meet at the wrap.
    cells = std::clamp(cells, 1, 64);
    Canvas c(cells * 16, cells * 16);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            c.fillRect(i * 16, j * 16, i * 16 + 16, j * 16 + 16, (i + j) % 2 ? b : a);
    return c.toTexture("Checker", false);
}

static ww::TexturePtr drawGrassTexture() {
    constexpr int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float patch = fbmAt(701, x, y, n, 4, 3);
            // About one pixel in eight is a bright blade. It is added to red and green but not to
            // blue, which shifts it towards yellow.
            const float blade = (hashMix(702, x, y) >> 61) == 0 ? 0.12f : 0.0f;
            c.set(x, y,
                  {0.78f + 0.2f * patch + blade, 0.85f + 0.15f * patch + blade, 0.7f + 0.1f * patch, 1.0f});
        }
    }
    return c.toTexture("Grass");
}

static ww::TexturePtr drawKerbTexture() {
    Canvas c(128, 32);
    // An even number of blocks starts red and ends white, so the pattern keeps alternating over
    // the wrap.
    for (int k = 0; k < 4; ++k)
        c.fillRect(k * 32, 0, k * 32 + 32, 32, k % 2 ? palette::white : palette::kerbRed);
    c.modulateNoise(801, 4, 2, 0.12f);
    return c.toTexture("Kerb");
}

static ww::TexturePtr drawWoodTexture() {
    constexpr int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Noise cells 64 pixels long and 4 high give grain that runs along x, the same
            // direction as the plank gaps drawn below.
            const float grain = valueNoiseTiled(901, static_cast<float>(x) * 2.0f / n,
                                                static_cast<float>(y) * 32.0f / n, 2, 32);
            c.set(x, y, grey(0.82f + 0.18f * grain));
        }
    }
    for (int y = 0; y < n; y += 32) c.fillRect(0, y, n, y + 2, grey(0.45f));
    return c.toTexture("Wood");
}

static ww::TexturePtr drawBrushedMetalTexture() {
    constexpr int n = 128;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Cells of 64 by 2 pixels, finer across than the wood grain, read as brush marks along
            // x.
            const float s = valueNoiseTiled(1001, static_cast<float>(x) * 2.0f / n,
                                            static_cast<float>(y) * 64.0f / n, 2, 64);
            c.set(x, y, grey(0.85f + 0.15f * s));
        }
    }
    return c.toTexture("BrushedMetal");
}

static ww::TexturePtr drawCrackedLensTexture() {
    Canvas c(128, 128, grey(0.32f));
    c.modulateNoise(1101, 4, 3, 0.35f);
    Rng rng(1102);
    const glm::vec2 hit(52.0f, 60.0f);
    // Radial cracks that wander as they run out, plus a ring of short ones.
    for (int k = 0; k < 9; ++k) {
        // The cracks start 40 degrees apart, each turned by up to 0.2 radians (about 11 degrees)
        // so they are not evenly spread.
        float a = 2.0f * kPi * k / 9.0f + rng.range(-0.2f, 0.2f);
        glm::vec2 p = hit;
        for (int step = 0; step < 6; ++step) {
            const float len = rng.range(8.0f, 18.0f);
            const glm::vec2 q = p + len * glm::vec2(std::cos(a), std::sin(a));
            c.line(p, q, 1.6f, grey(0.85f, 0.9f));
            p = q;
            // The turn adds to the current heading, so a crack bends gradually instead of
            // zigzagging about its first direction.
            a += rng.range(-0.45f, 0.45f);
        }
    }
    for (int k = 0; k < 12; ++k) {
        const float a0 = 2.0f * kPi * k / 12.0f, a1 = a0 + 2.0f * kPi / 12.0f;
        // Each piece of the ring gets its own radius of 15 to 21, so neighbouring ends usually
        // miss each other and the ring looks broken.
        const float r = 18.0f + rng.range(-3.0f, 3.0f);
        c.line(hit + r * glm::vec2(std::cos(a0), std::sin(a0)),
               hit + r * glm::vec2(std::cos(a1), std::sin(a1)), 1.2f, grey(0.8f, 0.8f));
    }
    // Drawn last to cover the point where all the radial cracks start.
    c.fillCircle(hit, 5.0f, grey(0.1f));
    return c.toTexture("CrackedLens", true, false);
}

static ww::TexturePtr drawLitLensTexture() {
    Canvas c(128, 128, grey(1.0f));
    for (int y = 8; y < 128; y += 16)
        for (int x = 8; x < 128; x += 16)
            c.fillRing({static_cast<float>(x), static_cast<float>(y)}, 4.0f, 6.0f, grey(0.86f));
    // The bright centre goes over the ring pattern and hides the rings beneath it.
    c.fillCircle({64, 64}, 26.0f, {1.0f, 1.0f, 0.92f, 1.0f});
    return c.toTexture("LitLens", true, false);
}

std::string_view stickerName(int design) {
    // The order must match the cases in drawStickerTexture, which uses these names to label its
    // textures.
    static constexpr std::string_view kNames[kStickerCount] = {"Flame", "Star", "Stripes", "Number7",
                                                               "Lightning"};
    return design >= 0 && design < kStickerCount ? kNames[design] : std::string_view("?");
}

namespace {

void drawFlame(Canvas& c) {
    // Tongues licking to the right from a rounded base on the left.
    std::vector<glm::vec2> outline;
    const float tips[5][2] = {{122, 22}, {104, 44}, {124, 64}, {100, 86}, {118, 106}};
    outline.push_back({14, 96});
    outline.push_back({8, 64});
    outline.push_back({14, 32});
    float prevY = 30.0f;
    for (int k = 0; k < 5; ++k) {
        const float tx = tips[k][0], ty = tips[k][1];
        // Each tongue adds a notch, its tip and a point back near the body, and prevY carries the
        // height on to the next. The first, with tip (122, 22), gives about (67, 28), (122, 22)
        // and (71, 34); the second notch then starts at y = 32.
        outline.push_back({tx * 0.55f, prevY - 2.0f});
        outline.push_back({tx, ty});
        prevY = ty + 12.0f;
        outline.push_back({tx * 0.5f + 10.0f, prevY});
    }
    outline.push_back({40, 108});
    c.fillPolygon(outline, {0.60f, 0.05f, 0.02f, 1.0f});
    std::vector<glm::vec2> inner;
    for (const glm::vec2& p : outline)
        inner.push_back(glm::vec2(40.0f, 64.0f) + (p - glm::vec2(40.0f, 64.0f)) * 0.82f);
    c.fillPolygon(inner, {1.0f, 0.45f, 0.05f, 1.0f});
    std::vector<glm::vec2> core;
    // Shrunk about (40, 64) like the orange layer, but placed around (34, 64), so the yellow core
    // sits 6 pixels nearer the base.
    for (const glm::vec2& p : outline)
        core.push_back(glm::vec2(34.0f, 64.0f) + (p - glm::vec2(40.0f, 64.0f)) * 0.55f);
    c.fillPolygon(core, {1.0f, 0.88f, 0.2f, 1.0f});
}

void drawStar(Canvas& c) {
    // The centre is at y = 68 because a five-pointed star reaches 60 up but only about 49 down; it
    // spans roughly 8 to 117 and looks centred in 128 pixels.
    const auto outer = starPoints({64, 68}, 60.0f, 25.0f, 5, 0.0f);
    c.fillPolygon(outer, palette::black);
    const auto inner = starPoints({64, 68}, 50.0f, 20.0f, 5, 0.0f);
    c.fillPolygon(inner, {1.0f, 0.82f, 0.1f, 1.0f});
    const auto shine = starPoints({64, 68}, 22.0f, 9.0f, 5, 0.0f);
    c.fillPolygon(shine, {1.0f, 0.95f, 0.6f, 1.0f});
}

void drawStripes(Canvas& c) {
    // Three slanted speed bars, widest first.
    const glm::vec4 colors[3] = {
        {0.95f, 0.95f, 0.95f, 1.0f}, {0.9f, 0.12f, 0.08f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}};
    for (int k = 0; k < 3; ++k) {
        const float y0 = 18.0f + 32.0f * k, h = 24.0f - 4.0f * k;
        const std::vector<glm::vec2> bar = {
            {8 + 10.0f * k, y0 + h}, {30 + 10.0f * k, y0}, {124, y0}, {108, y0 + h}};
        c.fillPolygon(bar, palette::black);
        const glm::vec2 centre = (bar[0] + bar[1] + bar[2] + bar[3]) * 0.25f;
        std::vector<glm::vec2> fill;
        // Height shrinks far more than width because the bar is long and low. For the first bar
        // both factors move a corner by about 3.6 pixels, leaving a black rim of similar thickness
        // on all sides.
        for (const glm::vec2& p : bar) fill.push_back(centre + (p - centre) * glm::vec2(0.94f, 0.7f));
        c.fillPolygon(fill, colors[k]);
    }
}

void drawNumberSeven(Canvas& c) {
    c.fillCircle({64, 64}, 60.0f, palette::black);
    c.fillCircle({64, 64}, 54.0f, palette::white);
    c.textCentred("7", 64, 64, 13, palette::black);
}

void drawLightning(Canvas& c) {
    const std::vector<glm::vec2> bolt = {{72, 4},   {28, 70}, {58, 70}, {40, 124},
                                         {102, 48}, {70, 48}, {94, 4}};
    c.fillPolygon(bolt, {1.0f, 0.9f, 0.1f, 1.0f});
    c.strokePolygon(bolt, 6.0f, palette::black);
}

}  // namespace

static ww::TexturePtr drawStickerTexture(int design) {
    Canvas c(128, 128, glm::vec4(0.0f));
    switch (design) {
        case 0:
            drawFlame(c);
            break;
        case 1:
            drawStar(c);
            break;
        case 2:
            drawStripes(c);
            break;
        case 3:
            drawNumberSeven(c);
            break;
        case 4:
            drawLightning(c);
            break;
        default:
            // An unknown design still yields a texture, fully transparent and labelled with the
            // "?" from stickerName.
            ww::Log::warn("art: no sticker design ", design, " (0..", kStickerCount - 1, "); it stays blank");
    }
    return c.toTexture("Sticker" + std::string(stickerName(design)), true, false);
}

ww::TexturePtr signTexture(std::string_view text, int width, int height, glm::vec4 background,
                           glm::vec4 foreground, glm::vec4 border) {
    width = std::clamp(width, 8, 2048);
    height = std::clamp(height, 8, 2048);
    Canvas c(width, height, background);
    // The border is a sixteenth of the height but at least 2 pixels, so it stays visible on small
    // signs.
    const int frame = std::max(2, height / 16);
    c.fillRect(0, 0, width, frame, border);
    c.fillRect(0, height - frame, width, height, border);
    c.fillRect(0, 0, frame, height, border);
    c.fillRect(width - frame, 0, width, height, border);
    const glm::ivec2 unit = Canvas::measureText(text, 1);
    if (unit.x > 0) {
        // Takes the largest whole scale that fits both ways, leaving a border and an equal margin
        // on each side. A 512 by 128 sign has a frame of 8 and so 480 by 96 for text. The scale
        // never drops below 1, so long text on a small sign can run over the border.
        const int scale = std::max(1, std::min((width - 4 * frame) / unit.x, (height - 4 * frame) / unit.y));
        c.textCentred(text, width / 2, height / 2, scale, foreground);
    }
    return c.toTexture("Sign " + std::string(text), true, false);
}

static ww::TexturePtr drawCheckpointBannerTexture(int number) {
    // Shaped for a banner about eight times as wide as it is tall.
    Canvas c(512, 64, palette::white);
    for (int x = 0; x < 512; x += 16) {
        const bool dark = (x / 16) % 2 == 0;
        c.fillRect(x, 0, x + 16, 8, dark ? palette::black : palette::white);
        // The bottom row swaps the colours of the top row, so the two edges are out of step.
        c.fillRect(x, 56, x + 16, 64, dark ? palette::white : palette::black);
    }
    const std::string label = "CHECKPOINT " + std::to_string(number);
    const glm::ivec2 unit = Canvas::measureText(label, 1);
    // Keeps the label within 480 of the 512 pixels and caps the scale at 6; a unit width of 100
    // gives 4. The inner max avoids dividing by zero.
    const int scale = std::max(1, std::min(6, 480 / std::max(unit.x, 1)));
    c.textCentred(label, 256, 32, scale, palette::gateRed);
    return c.toTexture("Checkpoint " + std::to_string(number), true, false);
}

static ww::TexturePtr drawParkingBayTexture() {
    Canvas c(128, 256, glm::vec4(0.0f));
    const glm::vec4 paint{1.0f, 1.0f, 1.0f, 0.95f};
    c.fillRect(0, 0, 8, 256, paint);
    c.fillRect(120, 0, 128, 256, paint);
    // Only the end at y = 0 gets a cross line; the other end of the bay stays open.
    c.fillRect(0, 0, 128, 8, paint);
    c.fillRect(24, 60, 104, 196,
               {palette::parkingBlue.x, palette::parkingBlue.y, palette::parkingBlue.z, 0.9f});
    c.textCentred("P", 64, 128, 16, paint);
    return c.toTexture("ParkingBay", true, false);
}

// --- Shared ---------------------------------------------------------------------------
// Each scene load used to draw the same pixels again; now every texture that
// depends on nothing but its arguments is drawn once per process and shared.
// The function-local statics are made on first use, on whichever thread asks.

ww::TexturePtr carBodyCleanTexture() {
    // C++ runs this initialiser once even if several threads arrive together; the others wait for
    // it to finish. The getters below rely on the same rule.
    static const ww::TexturePtr made = drawCarBodyCleanTexture();
    return made;
}

ww::TexturePtr carBodyStainedTexture() {
    static const ww::TexturePtr made = drawCarBodyStainedTexture();
    return made;
}

ww::TexturePtr concreteFloorTexture() {
    static const ww::TexturePtr made = drawConcreteFloorTexture();
    return made;
}

ww::TexturePtr wallPanelTexture() {
    static const ww::TexturePtr made = drawWallPanelTexture();
    return made;
}

ww::TexturePtr asphaltRoadTexture() {
    static const ww::TexturePtr made = drawAsphaltRoadTexture();
    return made;
}

ww::TexturePtr tyreTreadTexture() {
    static const ww::TexturePtr made = drawTyreTreadTexture();
    return made;
}

ww::TexturePtr grassTexture() {
    static const ww::TexturePtr made = drawGrassTexture();
    return made;
}

ww::TexturePtr kerbTexture() {
    static const ww::TexturePtr made = drawKerbTexture();
    return made;
}

ww::TexturePtr woodTexture() {
    static const ww::TexturePtr made = drawWoodTexture();
    return made;
}

ww::TexturePtr brushedMetalTexture() {
    static const ww::TexturePtr made = drawBrushedMetalTexture();
    return made;
}

ww::TexturePtr crackedLensTexture() {
    static const ww::TexturePtr made = drawCrackedLensTexture();
    return made;
}

ww::TexturePtr litLensTexture() {
    static const ww::TexturePtr made = drawLitLensTexture();
    return made;
}

ww::TexturePtr parkingBayTexture() {
    static const ww::TexturePtr made = drawParkingBayTexture();
    return made;
}

ww::TexturePtr stickerTexture(int design) {
    // Bad indices bypass the cache, so each such call draws another blank texture and logs another
    // warning.
    if (design < 0 || design >= kStickerCount) return drawStickerTexture(design);
    // The first valid request draws every design at once, so later ones are just an array lookup.
    static const std::array<ww::TexturePtr, kStickerCount> made = [] {
        std::array<ww::TexturePtr, kStickerCount> all;
        for (int i = 0; i < kStickerCount; ++i) all[static_cast<std::size_t>(i)] = drawStickerTexture(i);
        return all;
    }();
    return made[static_cast<std::size_t>(design)];
}

ww::TexturePtr checkpointBannerTexture(int number) {
    static std::mutex guard;
    static std::map<int, ww::TexturePtr> made;
    // Held while drawing too, so two threads asking for the same number cannot both draw it.
    // Requests for other numbers wait as well.
    const std::lock_guard lock(guard);
    // Indexing adds an empty entry for a new number, which the next line fills. Entries are never
    // removed, so the map grows by one for each distinct number asked for.
    ww::TexturePtr& t = made[number];
    if (!t) t = drawCheckpointBannerTexture(number);
    return t;
}

}  // namespace art
