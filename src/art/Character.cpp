/*
 * Paints the outfit textures pixel by pixel from small design tables, and assembles the jointed
 * character that wears them. For a texture, each pixel is turned into a place on the body in
 * metres, one colour function per body region layers shapes over the base cloth there, and noise
 * is applied last. The finished textures are cached for the process, while materials are made
 * afresh for each set, so re-dressing one set leaves the others alone. The rig is built from the
 * hips outwards because each joint needs its parent to exist, and it takes whatever materials it
 * is given, so a set can be dressed before or after building.
 */
#include "art/Character.h"

#include "art/CharacterMeshes.h"
#include "art/MeshBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace art {
namespace {

using mechanic::Build;
using mechanic::Region;

// ---- outfit textures ----

enum class Style { Coverall, Bib };

// One row of a design table. The flags default to false, so a row names only what it uses, in the
// order declared here as designated initialisers require. Not every flag works with every style:
// zipper, belt and logo are read only for coveralls, flower only for bibs, while shirtStripes also
// affects the sleeves of either.
struct OutfitDesign {
    const char* name;
    glm::vec3 main;    // coverall, or bib and trousers
    glm::vec3 shirt;   // sleeves, and the shirt around a bib
    glm::vec3 accent;  // reflective bands, piping, patches, buttons
    glm::vec3 trim;    // collar, belt, zip, knee patches, cuffs
    Style style;
    bool bands = false;
    bool zipper = false;
    bool belt = false;
    bool logo = false;
    bool kneePatches = false;
    bool piping = false;
    bool shirtStripes = false;
    bool flower = false;
};

// The position in the table is the outfit number that callers pass, and capColor() picks its
// colours by the same number, so reordering rows would put caps on the wrong suits. The name only
// ends up in the texture's name.
const OutfitDesign kMaleOutfits[kOutfitCount] = {
    {.name = "ForestHiVis",
     .main = {0.13f, 0.36f, 0.18f},
     .shirt = {0.13f, 0.36f, 0.18f},
     .accent = {0.93f, 0.95f, 0.55f},
     .trim = {0.07f, 0.20f, 0.10f},
     .style = Style::Coverall,
     .bands = true,
     .zipper = true},
    {.name = "NavyOveralls",
     .main = {0.11f, 0.16f, 0.34f},
     .shirt = {0.62f, 0.72f, 0.86f},
     .accent = {0.86f, 0.68f, 0.26f},
     .trim = {0.07f, 0.10f, 0.22f},
     .style = Style::Bib},
    {.name = "GreyLogo",
     .main = {0.46f, 0.48f, 0.50f},
     .shirt = {0.46f, 0.48f, 0.50f},
     .accent = {1.0f, 0.84f, 0.10f},
     .trim = {0.16f, 0.16f, 0.18f},
     .style = Style::Coverall,
     .zipper = true,
     .belt = true,
     .logo = true},
    {.name = "OrangeJumpsuit",
     .main = {0.95f, 0.45f, 0.08f},
     .shirt = {0.95f, 0.45f, 0.08f},
     .accent = {0.95f, 0.95f, 0.95f},
     .trim = {0.22f, 0.22f, 0.25f},
     .style = Style::Coverall,
     .zipper = true,
     .kneePatches = true},
};

// Follows the same numbering as the male table and shares its cap colours, so outfit 0 gets the
// green cap here too.
const OutfitDesign kFemaleOutfits[kOutfitCount] = {
    {.name = "TealDungarees",
     .main = {0.08f, 0.52f, 0.52f},
     .shirt = {0.95f, 0.95f, 0.93f},
     .accent = {0.98f, 0.55f, 0.65f},
     .trim = {0.05f, 0.35f, 0.36f},
     .style = Style::Bib,
     .flower = true},
    {.name = "SkyJumpsuit",
     .main = {0.42f, 0.68f, 0.92f},
     .shirt = {0.42f, 0.68f, 0.92f},
     .accent = {0.97f, 0.97f, 0.97f},
     .trim = {0.20f, 0.38f, 0.62f},
     .style = Style::Coverall,
     .zipper = true,
     .belt = true,
     .piping = true},
    {.name = "MustardLogo",
     .main = {0.88f, 0.66f, 0.12f},
     .shirt = {0.88f, 0.66f, 0.12f},
     .accent = {0.10f, 0.10f, 0.12f},
     .trim = {0.25f, 0.25f, 0.27f},
     .style = Style::Coverall,
     .zipper = true,
     .belt = true,
     .logo = true},
    {.name = "CherryDungarees",
     .main = {0.70f, 0.08f, 0.14f},
     .shirt = {0.95f, 0.95f, 0.95f},
     .accent = {0.10f, 0.10f, 0.12f},
     .trim = {0.45f, 0.04f, 0.08f},
     .style = Style::Bib,
     .shirtStripes = true},
};

// Mixes the bits by xor-shifts and odd multiplications. Each step can be undone, so different
// inputs never collide here, and unsigned arithmetic makes the overflow well defined. Zero maps to
// zero.
std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A repeatable value in [0, 1], both ends included, for one lattice point. Negative coordinates
// are fine because they are cast to unsigned before multiplying.
float hashUnit(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = hash32(static_cast<std::uint32_t>(x) * 73856093U ^
                                   static_cast<std::uint32_t>(y) * 19349663U ^ seed * 83492791U);
    // 24 bits are kept because a float holds integers of that size exactly.
    return static_cast<float>(h & 0xFFFFFFU) / static_cast<float>(0xFFFFFF);
}

// Smooth lattice noise in [0, 1], wrapping every `period` cells in x.
float wrinkles(float x, float y, int period, std::uint32_t seed) {
    // floor rather than a plain cast, so that cells keep the same width below zero and fx, fy stay
    // in [0, 1).
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The remainder is taken twice because % keeps the sign of a negative i. With a period of 12,
    // column 12 reads column 0 and column -1 reads column 11. Rows do not wrap.
    auto at = [&](int i, int j) { return hashUnit(((i % period) + period) % period, j, seed); };
    // Smoothstep weights have zero slope at both ends, so neighbouring cells meet without a
    // visible grid line.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), sx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx), sy);
}

// Signed wrap of u - centre into [-0.5, 0.5).
float around(float u, float centre) {
    float d = u - centre;
    // Takes the shorter way round the part: u = 0.95 about centre 0 gives 0.95 - floor(1.45) =
    // -0.05, and u = 0 about centre 0.75 gives -0.75 + 1 = 0.25.
    d -= std::floor(d + 0.5f);
    return d;
}

// Coverage of a shape at signed distance `d` (metres, negative inside),
// smoothed over one texel of `texel` metres.
float inside(float d, float texel) { return std::clamp(0.5f - d / texel, 0.0f, 1.0f); }

// Signed distance to a rounded box. `half` is the full half-size with the rounding included, since
// the box is shrunk by `radius` here and grown back at the end. For half (0.04, 0.045) and radius
// 0.006, the centre gives q = (-0.034, -0.039), hence -0.034 - 0.006 = -0.04, the distance to the
// nearest side.
float boxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0.0f) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to a line with rounded ends, as t is clamped to the segment. The end points must
// differ, or the division is 0/0.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

// Layers are painted in call order, so a later call covers an earlier one.
glm::vec3 over(glm::vec3 base, glm::vec3 paint, float coverage) { return glm::mix(base, paint, coverage); }

float luminance(glm::vec3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

// A round chest badge with a "W", at p relative to its centre.
glm::vec3 logoPatch(glm::vec3 base, const OutfitDesign& d, glm::vec2 p, float texel) {
    const float r = 0.042f;
    const float disc = glm::length(p) - r;
    // The trim disc is 4 mm larger and goes down first, so that it shows as a rim round the accent
    // disc.
    base = over(base, d.trim, inside(disc - 0.004f, texel));
    base = over(base, d.accent, inside(disc, texel));
    // Chooses ink that contrasts with the disc. The yellow accent (1, 0.84, 0.10) has luminance of
    // about 0.81 and gets the dark trim; the near-black accent of the mustard suit, at about 0.10,
    // gets the mustard main colour.
    const glm::vec3 ink = luminance(d.accent) > 0.5f ? d.trim : d.main;
    // p.y grows downwards here, so the W's points sit at larger y.
    const glm::vec2 w[5] = {
        {-0.026f, -0.016f}, {-0.013f, 0.018f}, {0.0f, -0.006f}, {0.013f, 0.018f}, {0.026f, -0.016f}};
    // Taking the smallest distance joins the four strokes into one shape, painted once, so the
    // smoothed edges do not build up where strokes meet.
    float stroke = 1e9f;
    for (int i = 0; i < 4; ++i) stroke = std::min(stroke, segmentDistance(p, w[i], w[i + 1]));
    return over(base, ink, inside(stroke - 0.0045f, texel));
}

// Five petals of radius 12 mm sit on a 17 mm circle, which leaves a 5 mm hole in the middle; the 9
// mm yellow heart is drawn last to cover it.
glm::vec3 flowerPatch(glm::vec3 base, const OutfitDesign& d, glm::vec2 p, float texel) {
    float petals = 1e9f;
    for (int k = 0; k < 5; ++k) {
        const float a = 2.0f * 3.14159265f * k / 5.0f;
        petals = std::min(petals, glm::distance(p, 0.017f * glm::vec2(std::cos(a), std::sin(a))) - 0.012f);
    }
    base = over(base, d.accent, inside(petals, texel));
    return over(base, glm::vec3(1.0f, 0.86f, 0.30f), inside(glm::length(p) - 0.009f, texel));
}

// Bib overalls: the shirt round the bib and its straps, the overalls from the waist down.
glm::vec3 bibColour(const OutfitDesign& d, glm::vec2 p, float xb, const mechanic::RegionRect& r,
                    float texel) {
    const float x = p.x, y = p.y;
    const float bibTop = 0.18f * r.length, waist = 0.45f * r.length;
    // `cloth` gathers the coverage of all overall parts by maximum before anything is painted, so
    // overlaps such as strap on bib leave no seam, and its complement is exactly the visible
    // shirt.
    float cloth = inside(waist - y, texel);  // everything below the waist
    cloth = std::max(
        cloth,
        inside(boxDistance(p, {0.0f, 0.5f * (bibTop + waist)}, {0.12f, 0.5f * (waist - bibTop)}), texel));
    // Straps are 36 mm wide columns with no upper or lower limit: they start at the neck and
    // vanish into the bib in front. The back has no bib, so there they run on to the waist.
    for (float side : {-1.0f, 1.0f}) {
        cloth = std::max(cloth, inside(std::abs(x - side * 0.075f) - 0.018f, texel));
        cloth = std::max(cloth, inside(std::abs(xb - side * 0.07f) - 0.018f, texel));
    }
    glm::vec3 c = over(d.shirt, d.main, cloth);
    if (d.shirtStripes) {
        // Bands 3 cm high take turns: y = 0.07 lies in band 2, which is even and takes the accent.
        // Weighting by 1 - cloth keeps the stripes off the overalls.
        const bool stripe = static_cast<int>(std::floor(y / 0.03f)) % 2 == 0;
        c = over(c, d.accent, stripe ? (1.0f - cloth) : 0.0f);
    }
    // Hem of the bib, a pocket, and the strap buttons.
    c = over(c, d.trim, inside(boxDistance(p, {0.0f, bibTop + 0.006f}, {0.12f, 0.006f}), texel));
    c = over(c, d.main * 0.82f,
             inside(boxDistance(p, {0.0f, 0.28f * r.length}, {0.065f, 0.05f}, 0.01f), texel));
    // The absolute value turns the filled pocket into its outline, 2 mm to either side of the
    // edge.
    c = over(
        c, d.trim,
        inside(std::abs(boxDistance(p, {0.0f, 0.28f * r.length}, {0.065f, 0.05f}, 0.01f)) - 0.002f, texel));
    for (float side : {-1.0f, 1.0f})
        c = over(c, d.accent, inside(glm::distance(p, {side * 0.075f, bibTop + 0.012f}) - 0.012f, texel));
    if (d.flower) c = flowerPatch(c, d, p - glm::vec2(-0.045f, 0.25f * r.length), texel);
    return c;
}

// Every other style: collar, zip, breast pocket, logo and belt over the main colour.
glm::vec3 jacketColour(const OutfitDesign& d, glm::vec2 p, float s, const mechanic::RegionRect& r,
                       float texel) {
    const float x = p.x, y = p.y;
    glm::vec3 c = d.main;
    c = over(c, d.trim, inside(y - 0.05f * r.length, texel));  // collar
    // The zip ends just above the belt's centre line at 0.65, whether or not the outfit has a
    // belt.
    if (d.zipper && y < 0.64f * r.length) {
        c = over(c, d.trim, inside(std::abs(x) - 0.005f, texel));
        c = over(c, glm::vec3(0.75f, 0.75f, 0.78f),
                 inside(boxDistance(p, {0.0f, 0.09f * r.length}, {0.008f, 0.014f}), texel));
    }
    // Breast pocket on the right side, with its flap.
    const glm::vec2 pocket(-0.09f, 0.25f * r.length);
    c = over(c, d.main * 0.85f, inside(boxDistance(p, pocket, {0.04f, 0.045f}, 0.006f), texel));
    c = over(c, d.trim,
             inside(boxDistance(p, pocket - glm::vec2(0.0f, 0.035f), {0.042f, 0.012f}, 0.004f), texel));
    if (d.logo) c = logoPatch(c, d, p - glm::vec2(0.09f, 0.24f * r.length), texel);
    // The belt comes last so that it lies over the zip, with the buckle over the belt.
    if (d.belt) {
        c = over(c, d.trim, inside(std::abs(s - 0.65f) * r.length - 0.025f, texel));
        c = over(c, glm::vec3(0.80f, 0.80f, 0.82f),
                 inside(boxDistance(p, {0.0f, 0.65f * r.length}, {0.03f, 0.022f}), texel));
    }
    return c;
}

// Turns (u, s) into metres so that shapes keep their real size whatever the resolution. On the
// back, positive xb runs towards the character's right, the opposite of x on the front; the shapes
// placed with xb come in mirrored pairs, so the sign does not show.
glm::vec3 trunkColour(const OutfitDesign& d, float u, float s, const mechanic::RegionRect& r, float texel) {
    const float x = around(u, 0.25f) * r.circumference;   // across the front, + towards the left side
    const float xb = around(u, 0.75f) * r.circumference;  // across the back
    const float y = s * r.length;                         // down from the neck
    const glm::vec2 p(x, y);
    glm::vec3 c = d.style == Style::Bib ? bibColour(d, p, xb, r, texel) : jacketColour(d, p, s, r, texel);
    // Painted after the jacket, so the bands cross the zip unbroken.
    if (d.bands)
        for (float band : {0.40f, 0.54f})
            c = over(c, d.accent, inside(std::abs(s - band) * r.length - 0.016f, texel));
    // Back pockets and seams.
    for (float side : {-1.0f, 1.0f})
        c = over(
            c, d.main * 0.84f,
            inside(boxDistance({xb, y}, {side * 0.085f, 0.83f * r.length}, {0.05f, 0.045f}, 0.008f), texel));
    // Distance to the nearer side of the body, at u = 0 or u = 0.5. The seam starts at the height
    // where the bib widens into trousers, and darkens whatever colour is already there.
    const float seam = std::min(std::abs(around(u, 0.0f)), std::abs(around(u, 0.5f))) * r.circumference;
    if (s > 0.45f) c = over(c, c * 0.8f, inside(seam - 0.003f, texel));
    return c;
}

// Both arms map into this one region, so a pattern drawn here appears on each of them.
glm::vec3 sleeveColour(const OutfitDesign& d, float u, float s, const mechanic::RegionRect& r, float texel) {
    const float y = s * r.length;
    glm::vec3 c = d.shirt;
    if (d.shirtStripes && static_cast<int>(std::floor(y / 0.03f)) % 2 == 0) c = d.accent;
    if (d.bands) c = over(c, d.accent, inside(std::abs(s - 0.72f) * r.length - 0.016f, texel));
    const float side = std::min(std::abs(around(u, 0.0f)), std::abs(around(u, 0.5f))) * r.circumference;
    if (d.piping) c = over(c, d.accent, inside(side - 0.007f, texel));
    const glm::vec3 cuff = d.style == Style::Coverall ? d.trim : d.shirt * 0.82f;
    // The distance turns negative once s passes 0.92, which makes the last 8% the cuff. It is
    // painted last to cover the ends of stripes and piping.
    return over(c, cuff, inside((0.92f - s) * r.length, texel));
}

// Shared by both legs, like the sleeves, so nothing here can differ between left and right.
glm::vec3 legColour(const OutfitDesign& d, float u, float s, const mechanic::RegionRect& r, float texel) {
    const float x = around(u, 0.25f) * r.circumference;
    const float y = s * r.length;
    glm::vec3 c = d.main;
    if (d.kneePatches) {
        const float patch = boxDistance({x, y}, {0.0f, 0.51f * r.length}, {0.055f, 0.075f}, 0.02f);
        c = over(c, d.trim, inside(patch, texel));
        c = over(c, d.main * 0.7f, inside(std::abs(patch + 0.008f) - 0.0015f, texel));  // stitching
    }
    if (d.bands)
        for (float band : {0.70f, 0.78f})
            c = over(c, d.accent, inside(std::abs(s - band) * r.length - 0.016f, texel));
    const float side = std::min(std::abs(around(u, 0.0f)), std::abs(around(u, 0.5f))) * r.circumference;
    if (d.piping) c = over(c, d.accent, inside(side - 0.008f, texel));
    // The crease is cut off at 0.9 to stay clear of the hem, which begins at 0.94.
    c = over(c, c * 0.86f, inside(std::abs(x) - 0.002f, texel) * (s < 0.9f ? 1.0f : 0.0f));  // crease
    return over(c, d.main * 0.72f, inside((0.94f - s) * r.length, texel));                   // turned-up hem
}

// Does no range check: `outfit` must already be 0 to kOutfitCount - 1.
const OutfitDesign& designOf(Gender gender, int outfit) {
    return gender == Gender::Male ? kMaleOutfits[outfit] : kFemaleOutfits[outfit];
}

// ---- rig ----

ww::SceneObject& joint(ww::Engine& engine, std::string_view name, ww::SceneObject& parent, glm::vec3 at) {
    // Creates the object under `parent` and sets only its position, in the parent's frame; the
    // rotation is left as created.
    ww::SceneObject& o = engine.createObject(std::string(name), &parent);
    o.transform().setLocalPosition(at);
    return o;
}

void show(ww::SceneObject& o, ww::Mesh mesh, const ww::MaterialPtr& material) {
    o.addComponent<ww::MeshRenderer>(share(std::move(mesh), o.name()), material);
}

// The first missing material creates the grey one and later ones reuse it, though each is logged
// under its own role. The result refers to one of the two arguments, so callers copy the pointer.
ww::MaterialPtr orFallback(const ww::MaterialPtr& m, const char* role, ww::MaterialPtr& fallback) {
    if (m) return m;
    ww::Log::warn("Mechanic materials lack the ", role, " material; drawing it plain grey");
    if (!fallback)
        fallback = std::make_shared<ww::Material>("MechanicFallback", glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    return fallback;
}

}  // namespace

static ww::TexturePtr drawOutfitTexture(Gender gender, int outfit) {
    if (outfit < 0 || outfit >= kOutfitCount) {
        ww::Log::warn("Mechanic outfit ", outfit, " does not exist (0 to ", kOutfitCount - 1,
                      "); using outfit 0");
        // Replaced before the design, name and seed are worked out, so the result matches outfit 0
        // fully.
        outfit = 0;
    }
    const OutfitDesign& d = designOf(gender, outfit);
    const int size = mechanic::kOutfitTextureSize;
    auto tex = std::make_shared<ww::Texture>(
        std::string(gender == Gender::Male ? "MechanicOutfit" : "FemaleMechanicOutfit") +
            std::to_string(outfit) + d.name,
        size, size);
    tex->smooth = true;
    tex->repeat = false;
    // Gives each of the eight outfits its own grain: male 0 is 1, female 0 is 2, male 1 is 3, up
    // to female 3 at 8. Being fixed, it also makes the pixels repeatable.
    const std::uint32_t seed = static_cast<std::uint32_t>(outfit * 2 + (gender == Gender::Male ? 0 : 1) + 1);
    for (Region region : {Region::Trunk, Region::Sleeves, Region::Legs}) {
        const mechanic::RegionRect r = mechanic::regionRect(region);
        const float innerW = static_cast<float>(r.w - 2 * mechanic::kRegionPad);
        const float innerH = static_cast<float>(r.h - 2 * mechanic::kRegionPad);
        // Metres per pixel down the part, without the pad. The same value smooths edges in both
        // directions.
        const float texel = r.length / innerH;
        for (int py = r.y0; py < r.y0 + r.h; ++py) {
            for (int px = r.x0; px < r.x0 + r.w; ++px) {
                // The pad repeats the edge, so filtering never reaches the next region.
                const float u = std::clamp((px + 0.5f - r.x0 - mechanic::kRegionPad) / innerW, 0.0f, 1.0f);
                const float s = std::clamp((py + 0.5f - r.y0 - mechanic::kRegionPad) / innerH, 0.0f, 1.0f);
                glm::vec3 c = region == Region::Trunk     ? trunkColour(d, u, s, r, texel)
                              : region == Region::Sleeves ? sleeveColour(d, u, s, r, texel)
                                                          : legColour(d, u, s, r, texel);
                // Cloth: a fine weave and soft creases.
                const float weave = hashUnit(px, py, seed);
                // Twelve cells round the part with a period of 12 make the creases meet where u =
                // 1 joins u = 0. The changed seed keeps them unrelated to the weave.
                const float crease = wrinkles(u * 12.0f, s * 8.0f, 12, seed + 17u);
                // The factor lies between 0.95 - 0.04 = 0.91 and 0.95 + 0.05 + 0.04 = 1.04. A
                // channel of 0.97 can therefore pass 1, and without the clamp below it would not
                // fit a byte.
                c *= 0.95f + 0.05f * weave + 0.08f * (crease - 0.5f);
                c = glm::clamp(c, 0.0f, 1.0f);
                tex->setPixel(px, py, glm::u8vec4(glm::round(c * 255.0f), 255));
            }
        }
    }
    return tex;
}

// Eight 256-pixel outfits are the dearest art of a scene load: each is drawn
// once per process and shared by the menu's preview and every level.
ww::TexturePtr makeOutfitTexture(Gender gender, int outfit) {
    // Bad numbers bypass the cache, so each such call logs and draws a new texture.
    if (outfit < 0 || outfit >= kOutfitCount) return drawOutfitTexture(gender, outfit);
    // The first valid call draws the outfits of both genders, not just the one asked for, and
    // bears the whole cost. Initialisation of a function static is thread-safe, and the array
    // keeps the textures alive until the process ends.
    static const auto made = [] {
        std::array<std::array<ww::TexturePtr, kOutfitCount>, 2> all;
        for (int i = 0; i < kOutfitCount; ++i) {
            all[0][static_cast<std::size_t>(i)] = drawOutfitTexture(Gender::Male, i);
            all[1][static_cast<std::size_t>(i)] = drawOutfitTexture(Gender::Female, i);
        }
        return all;
    }();
    return made[gender == Gender::Male ? 0 : 1][static_cast<std::size_t>(outfit)];
}

glm::vec4 capColor(int outfit) {
    switch (outfit) {
        case 0:
            return {0.0f, 1.0f, 0.0f, 1.0f};
        case 1:
            return {0.0f, 0.0f, 1.0f, 1.0f};
        case 2:
            return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
        default:
            // Serves outfit 3 as well as any number outside the table.
            return {1.0f, 0.0f, 0.0f, 1.0f};
    }
}

// The materials are new on each call but the textures come from the shared cache, so two mechanics
// can wear different outfits at little extra cost.
MechanicMaterials makeMechanicMaterials(Gender gender) {
    const bool male = gender == Gender::Male;
    MechanicMaterials m;
    for (int i = 0; i < kOutfitCount; ++i)
        m.outfits[static_cast<std::size_t>(i)] = makeOutfitTexture(gender, i);
    // Needs the texture array filled above, as it starts with entry 0; the cap starts with the
    // matching colour.
    m.outfit =
        std::make_shared<ww::Material>(male ? "MechanicMat" : "CharFemaleMat", glm::vec4(1.0f), m.outfits[0]);
    m.outfit->glossiness = 0.12f;
    m.skin = std::make_shared<ww::Material>(
        male ? "MechanicSkin" : "FemaleMechanicSkin",
        male ? glm::vec4(0.87f, 0.67f, 0.52f, 1.0f) : glm::vec4(0.80f, 0.58f, 0.45f, 1.0f));
    m.skin->glossiness = 0.25f;
    m.hair = std::make_shared<ww::Material>(
        male ? "MechanicHair" : "FemaleMechanicHair",
        male ? glm::vec4(0.22f, 0.14f, 0.09f, 1.0f) : glm::vec4(0.45f, 0.18f, 0.08f, 1.0f));
    m.hair->glossiness = 0.15f;
    m.boots = std::make_shared<ww::Material>(
        male ? "MechanicBoots" : "FemaleMechanicBoots",
        male ? glm::vec4(0.30f, 0.20f, 0.12f, 1.0f) : glm::vec4(0.22f, 0.22f, 0.25f, 1.0f));
    m.boots->glossiness = 0.35f;
    m.cap = std::make_shared<ww::Material>(male ? "CapMat" : "FemaleCapMat", capColor(0));
    m.cap->glossiness = 0.2f;
    m.cap->doubleSided = true;  // the crown is seen from below its rim
    return m;
}

// All checks come before the first change, so suit and cap change together or not at all. The set
// is const but the materials it points to are not: every renderer using them changes at once.
bool dressMechanic(const MechanicMaterials& materials, int outfit) {
    if (outfit < 0 || outfit >= kOutfitCount) {
        ww::Log::warn("Mechanic outfit ", outfit, " does not exist (0 to ", kOutfitCount - 1,
                      "); outfit unchanged");
        return false;
    }
    const ww::TexturePtr& texture = materials.outfits[static_cast<std::size_t>(outfit)];
    if (!materials.outfit || !materials.cap || !texture) {
        ww::Log::warn("Mechanic materials are incomplete; outfit ", outfit, " not put on");
        return false;
    }
    materials.outfit->setMainTexture(texture);
    materials.cap->setColor(capColor(outfit));
    return true;
}

ww::SceneObject& buildMechanic(ww::Engine& engine, ww::SceneObject* parent, Gender gender,
                               const MechanicMaterials& materials) {
    const Build& b = mechanic::buildOf(gender);
    ww::MaterialPtr fallback;
    const ww::MaterialPtr outfit = orFallback(materials.outfit, "outfit", fallback);
    const ww::MaterialPtr skin = orFallback(materials.skin, "skin", fallback);
    const ww::MaterialPtr hair = orFallback(materials.hair, "hair", fallback);
    const ww::MaterialPtr boots = orFallback(materials.boots, "boots", fallback);
    const ww::MaterialPtr cap = orFallback(materials.cap, "cap", fallback);

    ww::SceneObject& root =
        engine.createObject(gender == Gender::Male ? "MaleMechanic" : "FemaleMechanic", parent);

    // This height puts the soles on the root's y = 0: 0.96 less the hip drop of 0.06, thigh 0.41
    // and shin 0.41 leaves the ankle at 0.08, which is the ankle's height above the sole. Change
    // one of these and the others must follow.
    ww::SceneObject& hips = joint(engine, "Hips", root, {0.0f, kMechanicHipsHeight, 0.0f});
    show(hips, mechanic::hipsMesh(b), outfit);
    ww::SceneObject& spine = joint(engine, "Spine", hips, {0.0f, b.spineUp, 0.0f});
    show(spine, mechanic::spineMesh(b), outfit);
    ww::SceneObject& chest = joint(engine, "Chest", spine, {0.0f, b.chestUp, 0.0f});
    show(chest, mechanic::chestMesh(b), outfit);
    ww::SceneObject& neck = joint(engine, "Neck", chest, {0.0f, b.neckUp, 0.0f});
    show(neck, mechanic::neckMesh(b), skin);
    ww::SceneObject& head = joint(engine, "Head", neck, {0.0f, b.headUp, 0.01f});
    show(head, mechanic::headMesh(b), skin);
    // Hair and cap sit at the head's own pivot, so their meshes are modelled in the head's frame.
    // They are separate objects because each is drawn with its own material.
    show(joint(engine, "Hair", head, glm::vec3(0.0f)), mechanic::hairMesh(b), hair);
    show(joint(engine, "Cap", head, glm::vec3(0.0f)), mechanic::capMesh(b), cap);

    for (const bool left : {true, false}) {
        const std::string side = left ? "Left" : "Right";
        const float x = left ? -1.0f : 1.0f;

        // Arms hang from the chest, so they follow any bend of the spine. Each further joint lies
        // straight down its parent's -y, by the length of the bone above it.
        ww::SceneObject& upperArm =
            joint(engine, side + "UpperArm", chest, {x * b.shoulderX, b.shoulderY, -0.01f});
        show(upperArm, mechanic::upperArmMesh(b), outfit);
        ww::SceneObject& lowerArm = joint(engine, side + "LowerArm", upperArm, {0.0f, -b.upperArm, 0.0f});
        show(lowerArm, mechanic::lowerArmMesh(b), outfit);
        ww::SceneObject& hand = joint(engine, side + "Hand", lowerArm, {0.0f, -b.lowerArm, 0.0f});
        // The only limb mesh that needs to know its side, because of the thumb.
        show(hand, mechanic::handMesh(b, left), skin);
        ww::SceneObject& anchor = joint(engine, side + "HandTool", hand, {0.0f, -0.07f * b.handScale, 0.0f});
        // +z along the forearm out of the fist, +y out of its front (see Character.h).
        anchor.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));

        // Legs hang from the hips, not the spine, so bending the trunk leaves the feet in place.
        // At rest the joints are at heights 0.90, 0.49 and 0.08.
        ww::SceneObject& upperLeg =
            joint(engine, side + "UpperLeg", hips, {x * b.hipX, -kMechanicHipJointDrop, 0.0f});
        show(upperLeg, mechanic::upperLegMesh(b), outfit);
        ww::SceneObject& lowerLeg =
            joint(engine, side + "LowerLeg", upperLeg, {0.0f, -kMechanicThighLength, 0.0f});
        show(lowerLeg, mechanic::lowerLegMesh(b), outfit);
        ww::SceneObject& foot = joint(engine, side + "Foot", lowerLeg, {0.0f, -kMechanicShinLength, 0.0f});
        show(foot, mechanic::footMesh(b), boots);
    }
    return root;
}

}  // namespace art
