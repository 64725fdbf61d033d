/*
 * Builds a car's meshes by sampling its CarShape into rings of points, lofting those into a skin
 * and sorting each stretch of skin into a paint panel or the glass. buildCarMeshes drives this: it
 * lofts, closes the ends, adds bumpers, trim, lamps and wheels, and applies damage last so that
 * neighbouring parts are pushed by the same dents and crumples. The headlight and sticker
 * functions repeat the placement formulas used for the body, so a lens or decal built separately
 * still lands in the right spot. The random choice of dents is seeded from the car index alone.
 */
#include "art/CarMesh.h"

#include "art/CarShape.h"
#include "art/MeshBuilder.h"
#include "art/Noise.h"
#include "art/Palette.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Where a stretch of body surface goes.
enum Slot {
    // Values 0 to 6 index CarMeshes::panels, so they must keep the panel order given in the
    // header. kGlass stays last because buildCarMeshes counts up to it and sends it to a mesh of
    // its own.
    kBody = 0,
    kRoof = 1,
    kBonnet = 2,
    kLeftDoors = 3,
    kRightDoors = 4,
    kFrontBumper = 5,
    kRear = 6,
    kGlass = 7
};

constexpr float kUvPerMetre = 1.0f / 1.5f;  // one texture repeat per 1.5 m of body
constexpr int kWheelSides = 12;
// How much a dent's floor darkens the paint (scraped, shadowed metal).
constexpr float kScuff = 0.45f;

// Picks the slot from the section band first and from z second. A door takes both the side and
// shoulder bands, so it reaches from above the sill to the belt; the greenhouse above it is glass
// only inside a side window and otherwise body, which leaves the pillars painted. kFrontBumper is
// not returned here, because that panel is built separately.
int slotOf(const CarShape& shape, float z, int segment) {
    const int side = sectionSide(segment);
    switch (sectionBand(segment)) {
        case SectionBand::under:
        case SectionBand::sill:
            return kBody;
        case SectionBand::side:
        case SectionBand::shoulder:
            if (!inDoor(shape, z)) return kBody;
            return side < 0 ? kLeftDoors : kRightDoors;
        case SectionBand::greenhouse:
            return inSideWindow(shape, z) ? kGlass : kBody;
        case SectionBand::top:
            break;
    }
    // Only segments across the top get this far, and their role depends on z alone.
    switch (topRoleAt(shape, z)) {
        case TopRole::bonnet:
            return kBonnet;
        case TopRole::glass:
            return kGlass;
        case TopRole::roof:
            return kRoof;
        case TopRole::boot:
            return kRear;
        case TopRole::body:
            break;
    }
    return kBody;
}

// The lofted skin together with the z of each ring; zs[i] belongs to ring i of the grid, which
// lets buildCarMeshes find the middle of a stretch between two rings.
struct Body {
    LoftGrid grid;
    std::vector<float> zs;
};

Body loftBody(const CarShape& shape) {
    Body b;
    b.zs = sectionZs(shape);
    b.grid.rings = static_cast<int>(b.zs.size());
    b.grid.pointsPerRing = kSectionPoints;
    // The last point of a ring repeats the bottom centre with its own u, so the ring is left open;
    // closing it would add a segment between two points at the same place.
    b.grid.closedRings = false;
    for (float z : b.zs) {
        const auto pts = sectionPoints(sectionAt(shape, z));
        // u: distance round the section from the top centre, the same on both
        // flanks, so the texture has no seam.
        std::array<float, kSectionPoints> arc{};
        // Sums outwards from the top centre, where arc is 0, down the right flank; the next loop
        // does the same down the left. Each step needs the neighbour nearer the top to be done
        // already.
        for (int j = kSectionTop - 1; j >= 0; --j) arc[j] = arc[j + 1] + glm::distance(pts[j], pts[j + 1]);
        for (int j = kSectionTop + 1; j < kSectionPoints; ++j)
            arc[j] = arc[j - 1] + glm::distance(pts[j], pts[j - 1]);
        for (int j = 0; j < kSectionPoints; ++j) {
            b.grid.positions.push_back({pts[j], z});
            b.grid.uvs.push_back(glm::vec2(arc[j], z) * kUvPerMetre);
        }
    }
    return b;
}

// Closes the open end of the skin with a flat face. The loop stops one short of kSectionPoints
// because the last point duplicates the first.
ww::Mesh endCap(const CarShape& shape, float z, float facing) {
    const auto pts = sectionPoints(sectionAt(shape, z));
    std::vector<glm::vec3> loop;
    for (int j = 0; j + 1 < kSectionPoints; ++j) loop.push_back({pts[j], z});
    return polygonCap(loop, {0.0f, 0.0f, facing}, palette::white, kUvPerMetre);
}

ww::Mesh bumper(const CarShape& shape, bool front) {
    const float zEnd = front ? carFront(shape) : carRear(shape);
    const float inward = front ? -1.0f : 1.0f;
    const CarStation end = sectionAt(shape, zEnd);
    const CarStation behind = sectionAt(shape, zEnd + inward * 0.12f);
    // Takes the wider of the end section and the one 12 cm further in, since the body tapers at
    // its ends, plus 2 cm a side. At the sedan's nose the half widths are 0.78 and about 0.84,
    // giving a width of about 1.72 m.
    const float width = 2.0f * (std::max(end.halfWidth, behind.halfWidth) + 0.02f);
    const float height = 0.2f, depth = 0.22f;
    const auto outline = roundedRectOutline({depth, height}, 0.06f, 2);
    ww::Mesh m = extrude(outline, width);
    // Outline x runs along the car, the extrusion across it.
    transform(m, trs({0.0f, end.bottom + 0.09f, zEnd + inward * 0.05f}, {0.0f, 90.0f, 0.0f}));
    return m;
}

ww::Mesh lens(glm::vec2 size, float depth) {
    return extrude(roundedRectOutline(size, std::min(size.x, size.y) * 0.3f, 2), depth);
}

// The z where the windscreen meets the bonnet: mirrors sit just behind it.
float windscreenBase(const CarShape& shape) {
    float z = carFront(shape) - 1.0f;
    // The bonnet's rear edge is the windscreen's foot, 1.05 for the sedan. A design without a
    // bonnet span keeps the fallback 1 m behind the nose.
    for (const TopSpan& s : shape.topSpans)
        if (s.role == TopRole::bonnet) z = s.zFrom;
    return z;
}

ww::Mesh trimParts(const CarShape& shape) {
    ww::Mesh m;
    // Grille between the headlights.
    const float zF = carFront(shape);
    const CarStation nose = sectionAt(shape, zF);
    // The same lamp centre as in lampPair and headlightCentre; all three must change together or
    // the grille will no longer fit between the lenses.
    const float lightX = nose.halfWidth - 0.06f - 0.5f * shape.headlightSize.x;
    // Spans the gap between the inner lamp edges less 3 cm a side, and at least 0.2 m. For the
    // sedan, lightX is 0.57, the inner edge 0.42, and the width 0.78.
    const float grilleW = std::max(2.0f * (lightX - 0.5f * shape.headlightSize.x) - 0.06f, 0.2f);
    ww::Mesh grille = lens({grilleW, shape.headlightSize.y * 0.9f}, 0.03f);
    append(m, grille, translation({0.0f, nose.belt - shape.headlightDrop, zF + 0.01f}));
    // Mirrors on stalks at the windscreen's foot.
    const float zm = windscreenBase(shape) - 0.12f;
    const CarStation s = sectionAt(shape, zm);
    for (float side : {-1.0f, 1.0f}) {
        append(m, box({0.07f, 0.11f, 0.16f}), translation({side * (s.halfWidth + 0.1f), s.belt + 0.09f, zm}));
        append(m, box({0.12f, 0.03f, 0.05f}),
               translation({side * (s.halfWidth + 0.03f), s.belt + 0.05f, zm}));
    }
    // A handle near the rear edge of every door.
    for (glm::vec2 door : shape.doors) {
        // A door range runs from rear to front, so door.x is the rear edge.
        const float zh = door.x + 0.16f;
        const CarStation d = sectionAt(shape, zh);
        const float y = d.belt - 0.13f;
        const float x = flankX(d, y) + 0.012f;
        for (float side : {-1.0f, 1.0f})
            append(m, box({0.03f, 0.035f, 0.14f}), translation({side * x, y, zh}));
    }
    return m;
}

// Each entry gives a mirrored pair of panes, offset from the centre by half the pane's x size plus
// 3 cm: the van's 0.34 puts them at x = -0.20 and 0.20. A design with no entries gives an empty
// mesh.
ww::Mesh rearWindows(const CarShape& shape) {
    ww::Mesh m;
    const float zR = carRear(shape);
    for (glm::vec2 w : shape.rearWindows)
        for (float side : {-1.0f, 1.0f})
            append(m, box({w.x, w.y, 0.02f}),
                   translation({side * (0.5f * w.x + 0.03f), shape.rearWindowY, zR - 0.004f}));
    return m;
}

// Builds both lamps of one end. `grow` enlarges the lens but x comes from the ungrown size, so the
// centres stay where headlightCentre expects them; `proud` shifts the lens out of the face, and
// tail lamps are turned round to face backwards.
ww::Mesh lampPair(const CarShape& shape, bool front, float grow, float proud) {
    ww::Mesh m;
    const float zEnd = front ? carFront(shape) : carRear(shape);
    const CarStation s = sectionAt(shape, zEnd);
    const glm::vec2 size = (front ? shape.headlightSize : shape.tailLightSize) + glm::vec2(grow);
    const float drop = front ? shape.headlightDrop : shape.tailLightDrop;
    const glm::vec2 base = front ? shape.headlightSize : shape.tailLightSize;
    const float x = s.halfWidth - 0.06f - 0.5f * base.x;
    const float depth = 0.04f + grow;
    const ww::Mesh one = lens(size, depth);
    // Half the lens sits in the face, half stands proud of it.
    const float z = front ? zEnd + proud : zEnd - proud;
    for (float side : {1.0f, -1.0f})
        append(m, one, trs({side * x, s.belt - drop, z}, {0.0f, front ? 0.0f : 180.0f, 0.0f}));
    return m;
}

// Copies one wheel to the four centres without mirroring it, so the wheel mesh has to look right
// from either end of its axle.
ww::Mesh placeWheels(const CarShape& shape, const ww::Mesh& wheel) {
    ww::Mesh m;
    for (int k = 0; k < 4; ++k) append(m, wheel, translation(wheelCentre(shape, k)));
    return m;
}

float rimRadius(const CarShape& shape) { return shape.wheelRadius * 0.62f; }

}  // namespace

ww::Mesh wheelTyre(int carIndex) {
    const CarShape& shape = carShape(carIndex);
    return tyre(shape.wheelRadius, shape.wheelWidth, rimRadius(shape), kWheelSides);
}

ww::Mesh wheelRim(int carIndex) {
    const CarShape& shape = carShape(carIndex);
    const float r = rimRadius(shape);
    // Half the tyre width less 2 cm. For a 0.22 m tyre this is 0.09, so the hub reaches 0.11
    // either way, level with half the tyre width, and the rim edge stops at 0.08.
    const float a = 0.5f * shape.wheelWidth - 0.02f;
    // A shallow dish: hub standing out, rim edge tucked into the tyre.
    const glm::vec2 profile[] = {{0.0f, -a - 0.02f}, {r, -a + 0.01f}, {r, a - 0.01f}, {0.0f, a + 0.02f}};
    ww::Mesh m = lathe(profile, kWheelSides, palette::white, 30.0f);
    for (ww::Vertex& v : m.vertices) {
        // Shades from 0.45 at the hub to 1 at the edge. This must come before the rotation, while
        // the axle still lies along y and the radius can be read from x and z.
        const float radial = glm::length(glm::vec2(v.position.x, v.position.z)) / r;
        v.color = glm::vec4(glm::vec3(0.45f + 0.55f * radial), 1.0f);
    }
    transform(m, rotationDegrees({0.0f, 0.0f, -90.0f}));
    return m;
}

// Collects candidate sites on the doors, wings, bonnet and roof, then lets pickDents choose among
// them. Both damaged conditions make the same pick; condition 1 keeps the first three at most, at
// 40% of the depth and 80% of the radius, so a part-repaired car shows dents from the damaged one
// rather than new ones.
std::vector<Dent> carDents(int carIndex, int condition) {
    if (condition >= 2) return {};
    const CarShape& shape = carShape(carIndex);
    const float zF = carFront(shape), zR = carRear(shape);
    std::vector<DentSite> sites;
    auto flankSite = [&](float z, float side, float heightFraction) {
        const CarStation s = sectionAt(shape, z);
        // The section bottom already follows the wheel arch, so a site near an axle lands on the
        // metal above the arch. On the sedan at z = 1.40 the bottom is about 0.71 and the belt
        // 0.93, which puts the 0.55 site near 0.83.
        const float y = s.bottom + (s.belt - s.bottom) * heightFraction;
        sites.push_back({{side * flankX(s, y), y, z}, {-side, 0.0f, 0.0f}});
    };
    auto topSite = [&](float z, float x) {
        const CarStation s = sectionAt(shape, z);
        const float thw = s.halfWidth - s.inset;
        // Position across the top from -1 to 1, used to follow the same parabolic crown as
        // sectionPoints. The 0.1 floor keeps the division sound on a very narrow top.
        const float t = std::clamp(x / std::max(thw, 0.1f), -1.0f, 1.0f);
        sites.push_back({{x, s.top + s.crown * (1.0f - t * t), z}, {0.0f, -1.0f, 0.0f}});
    };
    for (float side : {-1.0f, 1.0f}) {
        for (glm::vec2 door : shape.doors) flankSite(0.5f * (door.x + door.y), side, 0.4f);
        flankSite(shape.frontAxle + 0.05f, side, 0.55f);
        flankSite(shape.rearAxle - 0.1f, side, 0.6f);
        flankSite(0.5f * (zR + shape.rearAxle), side, 0.45f);
    }
    // Midway between the windscreen's foot and a point 0.3 m behind the nose: 1.475 for the sedan.
    const float bonnetMid = 0.5f * (windscreenBase(shape) + zF - 0.3f);
    topSite(bonnetMid, 0.25f);
    topSite(bonnetMid - 0.2f, -0.3f);
    for (const TopSpan& s : shape.topSpans)
        if (s.role == TopRole::roof) topSite(s.zFrom + 0.5f, 0.1f);
    Rng seeds(0xDE17ull + static_cast<std::uint64_t>(carIndex) * 131ull);
    std::vector<Dent> dents = pickDents(seeds.next(), sites, 7, {0.18f, 0.32f}, {0.06f, 0.10f}, 0.08f);
    if (condition == 1) {
        dents.resize(std::min<std::size_t>(dents.size(), 3));
        for (Dent& d : dents) d.depth *= 0.4f, d.radius *= 0.8f;
    }
    return dents;
}

namespace {

// The crumpled corner is on the left for even designs, the right for odd.
float crumpleSide(int carIndex) { return carIndex % 2 == 0 ? -1.0f : 1.0f; }

}  // namespace

std::vector<Crumple> carCrumples(int carIndex, int condition) {
    if (condition != 0) return {};
    const CarShape& shape = carShape(carIndex);
    const float side = crumpleSide(carIndex);
    const float z = carFront(shape) - 0.55f;
    const CarStation s = sectionAt(shape, z);
    Crumple c;
    // On the flank just below the belt, pushed inwards, down and slightly back.
    c.center = {side * s.halfWidth, s.belt - 0.04f, z};
    c.direction = glm::normalize(glm::vec3(-side, -0.6f, -0.2f));
    c.radius = 0.5f;
    c.amplitude = 0.07f;
    c.wavelength = 0.15f;
    c.seed = 0xC0DEull + static_cast<std::uint64_t>(carIndex);
    return {c};
}

// Order matters here: parts are appended to their panels before the damage pass, and the bumper
// sags before it too, so damage acts on the final positions.
CarMeshes buildCarMeshes(int carIndex, int condition) {
    const CarShape& shape = carShape(carIndex);
    condition = std::clamp(condition, 0, kConditionCount - 1);
    const Body body = loftBody(shape);
    CarMeshes out;
    for (int slot = 0; slot <= kGlass; ++slot) {
        auto include = [&](int ring, int segment) {
            // Judges a stretch by its middle, which avoids ties on panel lines. sectionZs places
            // rings at door, window and role edges, so the cuts follow those lines.
            const float zm = 0.5f * (body.zs[ring] + body.zs[ring + 1]);
            return slotOf(shape, zm, segment) == slot;
        };
        ww::Mesh part = loft(body.grid, include);
        if (slot == kGlass)
            out.glass = std::move(part);
        else
            out.panels[slot] = std::move(part);
    }
    append(out.panels[kBody], endCap(shape, carFront(shape), 1.0f));
    append(out.panels[kBody], endCap(shape, carRear(shape), -1.0f));
    // Assigned, not appended, as no skin is sorted into this slot; the rear bumper joins the
    // boot's skin instead.
    out.panels[kFrontBumper] = bumper(shape, true);
    append(out.panels[kRear], bumper(shape, false));
    append(out.glass, rearWindows(shape));
    out.trim = trimParts(shape);
    out.headlights = lampPair(shape, true, 0.0f, 0.012f);
    out.tailLights = lampPair(shape, false, 0.0f, 0.012f);
    out.tyres = placeWheels(shape, wheelTyre(carIndex));
    out.rims = placeWheels(shape, wheelRim(carIndex));

    if (condition == 0) {
        // The front bumper hangs off its mount on the crumpled side.
        const float side = crumpleSide(carIndex);
        const CarStation nose = sectionAt(shape, carFront(shape));
        // The pivot is the end away from the crumple, so the crumpled end drops. For the sedan the
        // left end lies 1.56 m from the pivot, and 6 degrees lowers it by about 0.16 m.
        const glm::vec3 pivot(-side * nose.halfWidth, nose.bottom + 0.09f, carFront(shape));
        transform(out.panels[kFrontBumper],
                  translation(pivot) * rotationDegrees({0.0f, 0.0f, -side * 6.0f}) * translation(-pivot));
    }
    const auto dents = carDents(carIndex, condition);
    const auto crumples = carCrumples(carIndex, condition);
    // Lamps and wheels are left out on purpose: repairedHeadlight is placed from the undamaged
    // shape and must still cover the broken lens.
    for (ww::Mesh& p : out.panels) applyDamage(p, dents, crumples, kScuff);
    applyDamage(out.glass, dents, crumples);
    applyDamage(out.trim, dents, crumples);
    return out;
}

// Starts from the broken lens's centre and is 14 mm larger each way, 1 cm deeper and 8 mm further
// forward, which keeps the two surfaces from coinciding.
ww::Mesh repairedHeadlight(int carIndex, int light) {
    const CarShape& shape = carShape(carIndex);
    const glm::vec3 c = headlightCentre(carIndex, light);
    const glm::vec2 size = shape.headlightSize + glm::vec2(0.014f);
    return transformed(lens(size, 0.05f), translation({c.x, c.y, c.z + 0.008f}));
}

// The 0.012 must equal the `proud` value buildCarMeshes passes to lampPair. The sedan's right lamp
// comes out at (0.57, 0.66, 2.212).
glm::vec3 headlightCentre(int carIndex, int light) {
    const CarShape& shape = carShape(carIndex);
    const float zF = carFront(shape);
    const CarStation s = sectionAt(shape, zF);
    const float x = s.halfWidth - 0.06f - 0.5f * shape.headlightSize.x;
    return {light == 1 ? -x : x, s.belt - shape.headlightDrop, zF + 0.012f};
}

namespace {

struct StickerFrame {
    float z, y, size;
};

// Fits a square on the last listed door, which is the front one as doors run from rear to front;
// without doors it uses a 1 m stretch round the middle. Size is the smallest of 0.7 m, 95% of the
// flank height less 6 cm, and 85% of the door length: for the sedan min(0.7, 0.60, 0.77), so 0.60.
StickerFrame stickerFrame(const CarShape& shape) {
    const glm::vec2 door = shape.doors.empty() ? glm::vec2(-0.5f, 0.5f) : shape.doors.back();
    const float z = 0.5f * (door.x + door.y);
    const CarStation s = sectionAt(shape, z);
    const float h = s.belt - s.bottom;
    const float size = std::min({0.7f, 0.95f * (h - 0.06f), 0.85f * (door.y - door.x)});
    return {z, s.bottom + 0.5f * h + 0.02f, size};
}

}  // namespace

// Equals the middle vertex of stickerPatch, where u and v are both 0.5, as both use the same frame
// and the same 12 mm offset.
glm::vec3 stickerCentre(int carIndex, int side) {
    const CarShape& shape = carShape(carIndex);
    const StickerFrame f = stickerFrame(shape);
    const float sign = side == 0 ? -1.0f : 1.0f;
    return {sign * (flankX(sectionAt(shape, f.z), f.y) + 0.012f), f.y, f.z};
}

// Lays a 5 by 5 grid of points over the frame and samples the flank at each, so the decal bends
// with the bulge and taper. It follows the undamaged body, since no dents are applied here.
ww::Mesh stickerPatch(int carIndex, int side) {
    const CarShape& shape = carShape(carIndex);
    const StickerFrame f = stickerFrame(shape);
    const float sign = side == 0 ? -1.0f : 1.0f;
    constexpr int n = 4;
    ww::Mesh m;
    // Seen from outside the left flank, screen-right is towards the rear.
    for (int k = 0; k <= n; ++k) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(k) / n;
            const float z = f.z + sign * (u - 0.5f) * f.size;
            const float y = f.y + (0.5f - v) * f.size;
            const float x = sign * (flankX(sectionAt(shape, z), y) + 0.012f);
            m.vertices.push_back({{x, y, z}, {sign, 0.0f, 0.0f}, {u, v}, palette::white});
        }
    }
    for (std::uint32_t k = 0; k < n; ++k) {
        for (std::uint32_t i = 0; i < n; ++i) {
            // Multiplying z by `sign` also reverses the grid's direction along the car, so this
            // one index order faces outwards on both flanks.
            const std::uint32_t tl = k * (n + 1) + i, tr = tl + 1, bl = tl + n + 1, br = bl + 1;
            m.indices.insert(m.indices.end(), {tl, tr, br, tl, br, bl});
        }
    }
    computeSmoothNormals(m);
    return m;
}

}  // namespace art
