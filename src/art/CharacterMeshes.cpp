/*
 * Models every body part of the two mechanics in the space of its own joint, with the pivot at the
 * origin, from lathed profiles, lofted grids and simple solids. Proportions come from a constant
 * table per gender, while the leg lengths are shared. Clothing meshes get UVs by their height
 * along the whole trunk, arm or leg, so that the pattern in the outfit atlas runs on across the
 * joints. Neighbouring parts overlap to hide gaps when a joint turns, which makes many radii and
 * end heights depend on those of the next mesh.
 */
#include "art/CharacterMeshes.h"

#include "art/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art::mechanic {
namespace {

constexpr float kPi = glm::pi<float>();

// Vertex colours: multiplied with the part's material, so they only darken.
constexpr glm::vec4 kEyeColour{0.05f, 0.04f, 0.04f, 1.0f};
constexpr glm::vec4 kMouthColour{0.45f, 0.16f, 0.15f, 1.0f};
constexpr glm::vec4 kNoseColour{1.0f, 0.9f, 0.86f, 1.0f};
constexpr glm::vec4 kBlushColour{1.0f, 0.72f, 0.70f, 1.0f};
constexpr glm::vec4 kLashColour{0.25f, 0.25f, 0.25f, 1.0f};
constexpr glm::vec4 kSoleColour{0.30f, 0.30f, 0.30f, 1.0f};
constexpr glm::vec4 kBrimColour{0.86f, 0.86f, 0.86f, 1.0f};

// Lengths are metres from one joint to the next and radii are taken at the named place. hipX is
// slightly larger than thighRadius, 0.095 against 0.092, so the thighs do not run into each other
// at rest.
constexpr Build kMale{
    .gender = Gender::Male,
    .spineUp = 0.10f,
    .chestUp = 0.16f,
    .neckUp = 0.255f,
    .headUp = 0.07f,
    .headRadius = 0.15f,
    .headScale = {0.93f, 1.05f, 0.98f},
    .shoulderX = 0.21f,
    .shoulderY = 0.20f,
    .upperArm = 0.29f,
    .lowerArm = 0.26f,
    .hipX = 0.095f,
    .upperArmRadius = 0.062f,
    .elbowRadius = 0.054f,
    .wristRadius = 0.046f,
    .thighRadius = 0.092f,
    .kneeRadius = 0.070f,
    .ankleRadius = 0.055f,
    .hipsRadius = 0.175f,
    .waistRadius = 0.178f,
    .chestRadius = 0.212f,
    .shoulderRadius = 0.200f,
    .trunkDepth = 0.74f,
    .handScale = 1.1f,
    .bootWidth = 0.125f,
    .bootLength = 0.285f,
};

// The waist is much narrower than the hips, 0.135 against 0.185, where the male's two are nearly
// equal. The smaller steps up the spine make her shorter, while hips and legs stay at the shared
// heights.
constexpr Build kFemale{
    .gender = Gender::Female,
    .spineUp = 0.10f,
    .chestUp = 0.14f,
    .neckUp = 0.23f,
    .headUp = 0.065f,
    .headRadius = 0.145f,
    .headScale = {0.90f, 1.04f, 0.96f},
    .shoulderX = 0.172f,
    .shoulderY = 0.175f,
    .upperArm = 0.27f,
    .lowerArm = 0.245f,
    .hipX = 0.10f,
    .upperArmRadius = 0.050f,
    .elbowRadius = 0.043f,
    .wristRadius = 0.037f,
    .thighRadius = 0.088f,
    .kneeRadius = 0.062f,
    .ankleRadius = 0.048f,
    .hipsRadius = 0.185f,
    .waistRadius = 0.135f,
    .chestRadius = 0.168f,
    .shoulderRadius = 0.160f,
    .trunkDepth = 0.76f,
    .handScale = 0.95f,
    .bootWidth = 0.11f,
    .bootLength = 0.255f,
};

// 0.41 + 0.41 = 0.82 m, the length regionRect gives the leg region, so leg patterns are painted at
// true height.
constexpr float kLegLength = kMechanicThighLength + kMechanicShinLength;

// The radius where pelvis and waist meet. Both meshes use it, so their walls line up: 0.1765 m for
// the male and 0.16 m for the female.
float hipsTopRadius(const Build& b) { return 0.5f * (b.hipsRadius + b.waistRadius); }

// Sets every vertex's UV to (lathe u, s(y)) mapped into `region`.
void mapToRegion(ww::Mesh& m, Region region, float sAtZero, float sPerMetreDown) {
    for (ww::Vertex& v : m.vertices) {
        // Going down makes y negative and s larger. On the lower leg, which starts at 0.5, a
        // vertex 0.205 m below the knee gets 0.5 + 0.205 / 0.82 = 0.75.
        const float s = sAtZero - v.position.y * sPerMetreDown;
        v.uv = atlasUv(region, v.uv.x, s);
    }
}

// A tapered limb hanging from its joint along -y: a rounded top of `rTop`
// at the joint and a rounded end of `rBottom` at `length` below it.
ww::Mesh limb(float rTop, float rBottom, float length, int sides) {
    // The profile climbs from the bottom pole to the top one, as the other lathes here do. Each
    // end is a quarter circle in steps of 45 degrees, and the straight side arises between
    // (rBottom, -length) and (rTop, 0).
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= 2; ++k) {
        const float t = 0.25f * kPi * k;
        profile.push_back({rBottom * std::sin(t), -length - rBottom * std::cos(t)});
    }
    for (int k = 0; k <= 2; ++k) {
        const float t = 0.25f * kPi * k;
        profile.push_back({rTop * std::cos(t), rTop * std::sin(t)});
    }
    return lathe(profile, sides, palette::white, 89.0f);
}

// A trunk section: a lathe of (radius, height) points, flattened front to back.
ww::Mesh trunk(const Build& b, std::vector<glm::vec2> profile) {
    ww::Mesh m = lathe(profile, 12, palette::white, 50.0f);
    // Squeezes the round section along z: the male chest, 0.212 m in radius, becomes about 0.157 m
    // deep from centre to front.
    transform(m, scaling({1.0f, 1.0f, b.trunkDepth}));
    return m;
}

// `jointHeight` is the resting height of the mesh's origin above the floor. For the male hips, top
// is 1.487 and span 0.682, so the joint gets s = 0.527 / 0.682, about 0.77, and the lowest point
// at -0.155 gets 1.
void mapTrunk(ww::Mesh& m, const Build& b, float jointHeight) {
    const float top = trunkTop(b), span = top - trunkBottom();
    mapToRegion(m, Region::Trunk, (top - jointHeight) / span, 1.0f / span);
}

// A round tube through `points` (at least two), its rings facing outward.
ww::Mesh tube(const std::vector<glm::vec3>& points, float radius, int sides, glm::vec4 colour) {
    LoftGrid g;
    g.rings = static_cast<int>(points.size());
    g.pointsPerRing = sides;
    g.closedRings = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The direction at a point runs from its predecessor to its successor, or along the one
        // adjoining piece at the ends. These two points must differ, otherwise there is nothing to
        // normalise.
        const glm::vec3 ahead = points[std::min(i + 1, points.size() - 1)];
        const glm::vec3 behind = points[i == 0 ? 0 : i - 1];
        const glm::vec3 t = glm::normalize(ahead - behind);
        glm::vec3 n = glm::cross(t, glm::vec3(0, 1, 0));
        // A vertical stretch is parallel to the first helper axis and gives a cross product near
        // zero, so x is used instead.
        if (glm::length(n) < 1e-4f) n = glm::cross(t, glm::vec3(1, 0, 0));
        n = glm::normalize(n);
        // (n, t x n) turn around t so that the loft's quads face outward.
        const glm::vec3 bn = glm::cross(t, n);
        for (int j = 0; j < sides; ++j) {
            const float a = 2.0f * kPi * j / sides;
            g.positions.push_back(points[i] + radius * (std::cos(a) * n + std::sin(a) * bn));
        }
    }
    return loft(g, nullptr, colour);
}

ww::Mesh coloured(ww::Mesh m, glm::vec4 c) {
    setColor(m, c);
    return m;
}

// The skull: centre, and a point on its surface in direction `dir`.
glm::vec3 headCentre(const Build& b) { return {0.0f, 0.8f * b.headRadius, 0.012f}; }

// `dir` need not have unit length, but it must not be zero. The head's scale is applied after the
// radius, so the point lies on the stretched skull; a positive lift raises it off the surface and
// a negative one sinks a feature in.
glm::vec3 onHead(const Build& b, glm::vec3 dir, float lift = 0.0f) {
    return headCentre(b) + b.headScale * ((b.headRadius + lift) * glm::normalize(dir));
}

// Used by both the hair and the cap, so a change here moves them together and the cap stays
// outside the hair.
float hairRadius(const Build& b) { return b.headRadius * (b.gender == Gender::Male ? 1.07f : 1.10f); }

}  // namespace

// Both tables have static lifetime, so the reference can be kept.
const Build& buildOf(Gender gender) { return gender == Gender::Male ? kMale : kFemale; }

// Each rectangle is its pixel origin and size in the atlas, then the circumference and length in
// metres that it stands for. The three tile 256 by 256 pixels without overlapping. Both genders
// share the lengths, so patterns shrink slightly on the smaller body: 0.55 m of painted sleeve
// covers 0.515 m of her arm.
RegionRect regionRect(Region region) {
    switch (region) {
        case Region::Trunk:
            return {0, 0, 256, 128, 1.05f, 0.72f};
        case Region::Sleeves:
            return {0, 128, 128, 128, 0.33f, 0.55f};
        case Region::Legs:
            break;
    }
    return {128, 128, 128, 128, 0.46f, 0.82f};
}

// The inverse of the pixel to (u, s) step in drawOutfitTexture, so the inset by the pad must stay
// the same in both. Clamping gives the rounded limb ends, which reach past 0 or 1, the colour of
// the region's edge.
glm::vec2 atlasUv(Region region, float u, float s) {
    const RegionRect r = regionRect(region);
    const float size = static_cast<float>(kOutfitTextureSize);
    const float x = r.x0 + kRegionPad + std::clamp(u, 0.0f, 1.0f) * (r.w - 2 * kRegionPad);
    const float y = r.y0 + kRegionPad + std::clamp(s, 0.0f, 1.0f) * (r.h - 2 * kRegionPad);
    return {x / size, y / size};
}

// The 0.012 is the rise of chestMesh's last point above the neck joint. It must follow that
// profile for the collar to start at s = 0.
float trunkTop(const Build& b) { return kMechanicHipsHeight + b.spineUp + b.chestUp + b.neckUp + 0.012f; }
// The 0.155 is the depth of hipsMesh's lowest point, which therefore gets s = 1.
float trunkBottom() { return kMechanicHipsHeight - 0.155f; }

// ---- clothing ----

ww::Mesh hipsMesh(const Build& b) {
    // The first point has radius 0 and closes the crotch. The top ring rises 1 cm past the spine
    // joint while the spine starts 3 cm below it, so 4 cm of overlap cover the waist when it
    // bends.
    const float r = b.hipsRadius;
    ww::Mesh m = trunk(b, {{0.0f, -0.155f},
                           {0.085f, -0.145f},
                           {r * 0.93f, -0.09f},
                           {r, -0.02f},
                           {r * 0.98f, 0.05f},
                           {hipsTopRadius(b), b.spineUp + 0.01f}});
    mapTrunk(m, b, kMechanicHipsHeight);
    return m;
}

ww::Mesh spineMesh(const Build& b) {
    ww::Mesh m = trunk(
        b, {{hipsTopRadius(b), -0.03f}, {b.waistRadius, 0.06f}, {b.waistRadius * 0.99f, b.chestUp + 0.01f}});
    mapTrunk(m, b, kMechanicHipsHeight + b.spineUp);
    return m;
}

ww::Mesh chestMesh(const Build& b) {
    // Starts 4 cm below its joint and a little narrower than the top of the spine, so it tucks
    // inside. The min keeps the shoulder ring at least 25 mm under the next one and the profile
    // climbing; for the male it picks 0.205 over 0.215.
    ww::Mesh m = trunk(b, {{b.waistRadius * 0.98f, -0.04f},
                           {glm::mix(b.waistRadius, b.chestRadius, 0.6f), 0.05f},
                           {b.chestRadius, 0.13f},
                           {b.shoulderRadius, std::min(b.shoulderY + 0.005f, b.neckUp - 0.04f)},
                           {b.shoulderRadius * 0.8f, b.neckUp - 0.015f},
                           {0.09f, b.neckUp},
                           {0.0f, b.neckUp + 0.012f}});
    mapTrunk(m, b, kMechanicHipsHeight + b.spineUp + b.chestUp);
    return m;
}

ww::Mesh upperArmMesh(const Build& b) {
    ww::Mesh m = limb(b.upperArmRadius, b.elbowRadius, b.upperArm, 8);
    // s grows by the share of the whole arm, so this mesh ends at the elbow with 0.29 / 0.55,
    // about 0.53, for the male.
    mapToRegion(m, Region::Sleeves, 0.0f, 1.0f / (b.upperArm + b.lowerArm));
    return m;
}

ww::Mesh lowerArmMesh(const Build& b) {
    // Uses the same elbow radius as the upper arm. The two rounded ends then coincide at the
    // joint, and a bent elbow stays filled. The cuff end is 12 percent wider than the wrist.
    ww::Mesh m = limb(b.elbowRadius, b.wristRadius * 1.12f, b.lowerArm, 8);
    const float len = b.upperArm + b.lowerArm;
    // Begins at the value where the upper arm stopped, so stripes and piping continue over the
    // elbow.
    mapToRegion(m, Region::Sleeves, b.upperArm / len, 1.0f / len);
    return m;
}

ww::Mesh upperLegMesh(const Build& b) {
    ww::Mesh m = limb(b.thighRadius, b.kneeRadius, kMechanicThighLength, 8);
    mapToRegion(m, Region::Legs, 0.0f, 1.0f / kLegLength);
    return m;
}

ww::Mesh lowerLegMesh(const Build& b) {
    // The trouser hem flares a little over the boot.
    ww::Mesh m = limb(b.kneeRadius, b.ankleRadius * 1.3f, kMechanicShinLength, 8);
    // The knee lies at 0.5 on both meshes, which joins the two halves of the trouser pattern.
    mapToRegion(m, Region::Legs, kMechanicThighLength / kLegLength, 1.0f / kLegLength);
    return m;
}

// ---- skin ----

ww::Mesh neckMesh(const Build& b) {
    const float radius = b.gender == Gender::Male ? 0.055f : 0.045f;
    // The tube runs 4 cm down into the chest and 4 cm up into the skull, so its open ends stay
    // covered. For the male it is 0.15 m long and centred 0.035 m above the neck joint.
    const float bottom = -0.04f, top = b.headUp + 0.04f;
    return transformed(cylinder(radius, top - bottom, 8, palette::white, false),
                       translation({0.0f, 0.5f * (top + bottom), 0.0f}));
}

ww::Mesh headMesh(const Build& b) {
    const bool male = b.gender == Gender::Male;
    const glm::vec3 c = headCentre(b);
    // The matrix on the right acts first: the sphere is stretched about its own centre and then
    // moved, so headScale does not shift the skull.
    ww::Mesh m = transformed(sphere(b.headRadius, 12, 8), translation(c) * scaling(b.headScale));

    const float eyeR = male ? 0.018f : 0.020f;
    const ww::Mesh eye = sphere(eyeR, 6, 4, kEyeColour);
    const ww::Mesh ear = sphere(0.034f, 6, 4);
    for (float side : {-1.0f, 1.0f}) {
        // The eye is flattened to about 10 mm of half depth and its centre sunk by 6 mm, so
        // roughly 4 mm stand out of the face.
        append(m, eye,
               translation(onHead(b, {side * 0.34f, 0.10f, 0.93f}, -0.006f)) *
                   scaling({1.0f, male ? 1.25f : 1.4f, 0.55f}));
        append(m, ear,
               translation(c + glm::vec3(side * b.headScale.x * b.headRadius * 0.98f, -0.01f, -0.005f)) *
                   scaling({0.4f, 1.0f, 0.75f}));
        if (!male)
            append(m, sphere(0.024f, 6, 3, kBlushColour),
                   translation(onHead(b, {side * 0.55f, -0.25f, 0.80f}, -0.004f)) *
                       scaling({1.0f, 0.7f, 0.35f}));
    }
    append(m, sphere(male ? 0.027f : 0.021f, 6, 4, kNoseColour),
           translation(onHead(b, {0.0f, -0.12f, 1.0f}, -0.004f)) * scaling({1.0f, 0.9f, 1.1f}));

    // A smile: corners up.
    std::vector<glm::vec3> smile;
    // Seven points from -30 to +30 degrees of yaw. The parabola puts the middle at y = -0.44 and
    // the corners at -0.35; k then shortens the horizontal part so that the direction keeps unit
    // length.
    for (int i = 0; i <= 6; ++i) {
        const float a = (i - 3) / 3.0f;
        const float y = -0.44f + 0.09f * a * a;
        const float k = std::sqrt(1.0f - y * y);
        const float yaw = glm::radians(30.0f) * a;
        smile.push_back(onHead(b, {std::sin(yaw) * k, y, std::cos(yaw) * k}, 0.001f));
    }
    // The centre line runs 1 mm above the skin, so about half of the tube shows and the rest is
    // buried.
    append(m, tube(smile, 0.0075f, 5, kMouthColour));
    return m;
}

ww::Mesh handMesh(const Build& b, bool left) {
    const float k = b.handScale;
    // The palm is a unit sphere stretched to size. For a handScale of 1 it reaches from 4 mm to
    // 136 mm below the wrist.
    ww::Mesh m = transformed(sphere(1.0f, 8, 5), translation({0.0f, -0.07f * k, 0.004f}) *
                                                     scaling(glm::vec3(0.027f, 0.066f, 0.046f) * k));
    // Thumb on the front, towards the body (-x for the right hand).
    append(m, capsule(0.016f * k, 0.062f * k, 6),
           translation(glm::vec3(-0.017f, -0.045f, 0.034f) * k) * rotationDegrees({-50.0f, 0.0f, 12.0f}));
    // The hand is modelled as the right one. Mirroring has to wait until the thumb is attached, so
    // that the thumb changes sides too.
    if (left) transform(m, scaling({-1.0f, 1.0f, 1.0f}));
    return m;
}

// ---- hair and cap ----

ww::Mesh hairMesh(const Build& b) {
    const bool male = b.gender == Gender::Male;
    const glm::vec3 c = headCentre(b);
    const float rh = hairRadius(b);

    // A shell over the skull, its edge (the hairline) low at the back and
    // high over the forehead; for the male a little lower at the temples
    // (sideburns), for the female low at the front too (bangs).
    const float front = glm::radians(male ? 50.0f : 62.0f);
    const float back = glm::radians(male ? 112.0f : 125.0f);
    LoftGrid g;
    g.rings = 6;
    g.pointsPerRing = 14;
    g.closedRings = true;
    for (int r = 0; r < g.rings; ++r) {
        for (int j = 0; j < g.pointsPerRing; ++j) {
            const float phi = 2.0f * kPi * j / g.pointsPerRing;
            // phi = 90 degrees is the front and gives exactly `front`, 270 degrees gives `back`,
            // and the sides get the average, 81 degrees for the male.
            float edge = 0.5f * (front + back) + 0.5f * (front - back) * std::sin(phi);
            // The sixth power confines the sideburns to the sides: the full 14 degrees straight
            // out at the ear, but less than 2 degrees when 45 degrees away from it.
            if (male) edge += glm::radians(14.0f) * std::pow(std::abs(std::cos(phi)), 6.0f);
            // Ring 0 has angle 0, so its points all meet at the crown; the last ring lies on the
            // hairline.
            const float theta = edge * r / (g.rings - 1);
            g.positions.push_back(c + b.headScale *
                                          (rh * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                                          std::sin(theta) * std::sin(phi))));
        }
    }
    ww::Mesh m = loft(g, nullptr, palette::white);

    const ww::Mesh brow = box({0.045f, male ? 0.012f : 0.008f, 0.012f});
    for (float side : {-1.0f, 1.0f}) {
        append(m, brow,
               translation(onHead(b, {side * 0.36f, 0.31f, 0.88f}, 0.002f)) *
                   rotationDegrees({0.0f, side * 18.0f, side * -8.0f}));
        if (!male)
            append(m, coloured(box({0.03f, 0.006f, 0.01f}), kLashColour),
                   translation(onHead(b, {side * 0.36f, 0.20f, 0.92f}, 0.0f)) *
                       rotationDegrees({0.0f, side * 18.0f, side * -12.0f}));
    }
    if (male) {
        // The capsule is thinned along its own axes first and then turned by 90 degrees to lie
        // across the lip.
        append(m, capsule(0.014f, 0.085f, 6),
               translation(onHead(b, {0.0f, -0.28f, 1.0f}, 0.002f)) * rotationDegrees({0.0f, 0.0f, 90.0f}) *
                   scaling({0.8f, 1.0f, 0.7f}));
    } else {
        const std::vector<glm::vec2> tail{{0.0f, -0.30f},   {0.028f, -0.27f}, {0.050f, -0.19f},
                                          {0.052f, -0.11f}, {0.040f, -0.04f}, {0.024f, 0.0f},
                                          {0.0f, 0.015f}};
        // 100 degrees from the top at the back is just below the widest part of the head and still
        // within her hair, which reaches to 125 degrees there.
        const float t = glm::radians(100.0f);
        const glm::vec3 root = c + b.headScale * (rh * glm::vec3(0.0f, std::cos(t), -std::sin(t)));
        // The profile hangs below y = 0, so the turn pivots at the root and swings the tail
        // backwards, away from the neck.
        append(m, lathe(tail, 8, palette::white, 60.0f),
               translation(root) * rotationDegrees({28.0f, 0.0f, 0.0f}));
    }
    return m;
}

ww::Mesh capMesh(const Build& b) {
    const glm::vec3 centre = headCentre(b) + glm::vec3(0.0f, 0.012f, 0.0f);
    // Three percent larger than the hair all round, which keeps the hair from poking through the
    // crown.
    const float rc = hairRadius(b) * 1.03f;
    const float rim = glm::radians(78.0f);
    // Tilted back a little, so the brim sits above the eyes and the crown covers the back.
    const glm::mat4 place = translation(centre) * rotationDegrees({-8.0f, 0.0f, 0.0f});

    std::vector<glm::vec2> crown;
    // Counts down from the rim to the top so that the profile climbs.
    for (int k = 4; k >= 0; --k) {
        const float t = rim * k / 4.0f;
        crown.push_back({rc * std::sin(t), rc * std::cos(t)});
    }
    ww::Mesh m = transformed(lathe(crown, 12, palette::white, 60.0f), place * scaling(b.headScale));

    // The brim: a curved visor from the front of the rim, top and underside
    // and a front edge.
    const float rimY = rc * std::cos(rim) * b.headScale.y;
    const float rx = rc * std::sin(rim) * b.headScale.x, rz = rc * std::sin(rim) * b.headScale.z;
    const float reach = 0.095f, droop = 0.02f, thick = 0.008f;
    constexpr int kPoints = 9;
    auto inner = [&](float a) { return glm::vec3(rx * std::sin(a), rimY, rz * std::cos(a)); };
    // The outer edge reaches forward by 95 mm and drops by 20 mm at the centre. Both shrink with
    // the cosine, to about 32 mm and 7 mm at the ends, so the visor tapers towards the temples.
    auto outer = [&](float a) {
        const float w = std::cos(a);
        return glm::vec3(rx * 1.04f * std::sin(a), rimY - droop * w, rz * std::cos(a) + reach * w);
    };
    // Spans one band between two curves and adds it to the cap. `reverse` walks the curves the
    // other way, which turns the faces over.
    auto strip = [&](auto&& ringA, auto&& ringB, bool reverse) {
        LoftGrid g;
        g.rings = 2;
        g.pointsPerRing = kPoints;
        g.closedRings = false;
        for (int ring = 0; ring < 2; ++ring) {
            for (int j = 0; j < kPoints; ++j) {
                const int k = reverse ? kPoints - 1 - j : j;
                // Nine points from -70 to +70 degrees, 17.5 degrees apart, with the fifth at the
                // front centre.
                const float a = glm::radians(-70.0f + 140.0f * k / (kPoints - 1));
                g.positions.push_back(ring == 0 ? ringA(a) : ringB(a));
            }
        }
        append(m, loft(g, nullptr, kBrimColour), place);
    };
    const glm::vec3 down(0.0f, -thick, 0.0f);
    // Walked from +x to -x the strip from rim to edge faces up; the other way, down.
    strip(inner, outer, true);
    strip([&](float a) { return inner(a) + down; }, [&](float a) { return outer(a) + down; }, false);
    strip(
        outer, [&](float a) { return outer(a) + down; }, true);

    append(m, sphere(0.013f, 6, 3), place * translation({0.0f, rc * b.headScale.y, 0.0f}));
    return m;
}

// ---- boots ----

ww::Mesh footMesh(const Build& b) {
    // Keeps the heel 75 mm behind the ankle whatever the boot's length: 0.285 m puts the male's
    // toe at 0.21 m, 0.255 m the female's at 0.18 m.
    const float zMid = 0.5f * b.bootLength - 0.075f;  // the heel sits behind the ankle
    ww::Mesh m = transformed(roundedBox({b.bootWidth, 0.095f, b.bootLength}, 0.035f, 1),
                             translation({0.0f, -0.0325f, zMid}));
    // The sole's underside lies exactly one ankle height below the joint, level with the bottom of
    // the boot, so the figure stands on y = 0. It sticks out 4 mm all round to show as a rim.
    append(m, box({b.bootWidth + 0.008f, 0.02f, b.bootLength + 0.008f}, kSoleColour),
           translation({0.0f, -kMechanicAnkleHeight + 0.01f, zMid}));
    // The shaft is 1.2 ankle radii wide against 1.3 for the trouser hem, so it fits inside the
    // hem.
    append(m, cylinder(b.ankleRadius * 1.2f, 0.10f, 8, palette::white, false),
           translation({0.0f, 0.02f, 0.0f}));
    return m;
}

}  // namespace art::mechanic
