/*
 * Holds the car designs and answers geometric questions about them. Each design is a short list of
 * stations plus z ranges for roles, doors and windows; sectionAt blends the stations at a given z
 * and cuts the wheel arches, and sectionPoints turns the result into an outline. sectionBand and
 * sectionSide classify the segments of that outline by index, so they depend on the point order
 * sectionPoints produces. sectionZs chooses where to sample so that edges in the data become
 * rings. The lookups rely on stations and spans running from rear to front.
 */
#include "art/CarShape.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

// Station values are z, halfWidth, bottom, belt, top, inset and crown; bulge is left out because
// sectionAt fills it in. Where top equals belt and inset is kShoulder, the greenhouse edge shrinks
// to nothing on a flank of normal height. The 8 cm between the side windows stays body and forms
// the pillar.
CarShape sedan() {
    CarShape c;
    c.name = "Sedan";
    c.stations = {
        {-2.20f, 0.80f, 0.42f, 0.86f, 0.86f, kShoulder, 0.01f},
        {-2.10f, 0.85f, 0.36f, 0.94f, 0.94f, kShoulder, 0.02f},
        {-1.40f, 0.88f, 0.32f, 0.98f, 0.98f, kShoulder, 0.03f},
        {-0.85f, 0.89f, 0.30f, 1.00f, 1.42f, 0.23f, 0.04f},
        {0.35f, 0.90f, 0.30f, 1.00f, 1.44f, 0.22f, 0.04f},
        {1.05f, 0.89f, 0.30f, 0.97f, 0.97f, kShoulder, 0.03f},
        {2.10f, 0.84f, 0.34f, 0.84f, 0.84f, kShoulder, 0.02f},
        {2.20f, 0.78f, 0.40f, 0.78f, 0.78f, kShoulder, 0.01f},
    };
    c.topSpans = {{-2.20f, TopRole::boot},
                  {-1.40f, TopRole::glass},
                  {-0.85f, TopRole::roof},
                  {0.35f, TopRole::glass},
                  {1.05f, TopRole::bonnet}};
    c.doors = {{-0.85f, 0.04f}, {0.04f, 0.95f}};
    c.sideWindows = {{-0.80f, 0.00f}, {0.08f, 0.35f}};
    c.rearAxle = -1.30f;
    c.frontAxle = 1.35f;
    return c;
}

// The top is still at 1.46 only 0.30 m from the tail, so the boot is an 8 cm strip with the rear
// glass rising steeply from it. The rear side window runs back past the door, to -1.55.
CarShape hatchback() {
    CarShape c;
    c.name = "Hatchback";
    c.stations = {
        {-2.00f, 0.80f, 0.40f, 0.95f, 0.98f, 0.10f, 0.01f},
        {-1.92f, 0.84f, 0.36f, 0.98f, 1.10f, 0.18f, 0.02f},
        {-1.70f, 0.86f, 0.32f, 1.00f, 1.46f, 0.22f, 0.04f},
        {0.45f, 0.87f, 0.31f, 1.00f, 1.48f, 0.21f, 0.04f},
        {1.05f, 0.86f, 0.31f, 0.96f, 0.96f, kShoulder, 0.03f},
        {1.92f, 0.82f, 0.34f, 0.84f, 0.84f, kShoulder, 0.02f},
        {2.00f, 0.76f, 0.40f, 0.78f, 0.78f, kShoulder, 0.01f},
    };
    c.topSpans = {{-2.00f, TopRole::boot},
                  {-1.92f, TopRole::glass},
                  {-1.70f, TopRole::roof},
                  {0.45f, TopRole::glass},
                  {1.05f, TopRole::bonnet}};
    c.doors = {{-0.80f, 0.05f}, {0.05f, 0.88f}};
    c.sideWindows = {{-1.55f, 0.00f}, {0.10f, 0.45f}};
    c.wheelRadius = 0.31f;
    c.rearAxle = -1.25f;
    c.frontAxle = 1.30f;
    c.tailLightSize = {0.20f, 0.16f};
    c.tailLightDrop = 0.02f;
    return c;
}

// The bed is made by a top of 0.80 under a belt of 1.12, a drop of 0.32 m. The stations at -0.62,
// -0.60 and -0.58 raise the top to 1.80 within 4 cm, forming the cab's back wall: body up to the
// belt, glass above. Their 2 cm spacing must stay above the 4 mm merge distance in sectionZs.
CarShape pickup() {
    CarShape c;
    c.name = "Pickup";
    c.stations = {
        {-2.45f, 0.86f, 0.50f, 1.12f, 0.80f, 0.08f, 0.0f},
        {-0.62f, 0.90f, 0.45f, 1.12f, 0.80f, 0.08f, 0.0f},
        {-0.60f, 0.90f, 0.45f, 1.12f, 1.12f, kShoulder, 0.0f},
        {-0.58f, 0.90f, 0.45f, 1.12f, 1.80f, 0.16f, 0.03f},
        {0.45f, 0.91f, 0.45f, 1.12f, 1.82f, 0.15f, 0.03f},
        {1.05f, 0.91f, 0.45f, 1.10f, 1.12f, kShoulder, 0.02f},
        {2.35f, 0.88f, 0.48f, 1.05f, 1.06f, kShoulder, 0.02f},
        {2.45f, 0.84f, 0.52f, 1.00f, 1.00f, kShoulder, 0.01f},
    };
    c.topSpans = {{-2.45f, TopRole::boot}, {-0.62f, TopRole::body}, {-0.60f, TopRole::glass},
                  {-0.58f, TopRole::roof}, {0.45f, TopRole::glass}, {1.05f, TopRole::bonnet}};
    c.doors = {{-0.52f, 0.92f}};
    c.sideWindows = {{-0.52f, 0.45f}};
    c.wheelRadius = 0.37f;
    c.wheelWidth = 0.26f;
    c.archClearance = 0.08f;
    c.rearAxle = -1.55f;
    c.frontAxle = 1.45f;
    c.headlightSize = {0.32f, 0.16f};
    c.headlightDrop = 0.16f;
    c.tailLightSize = {0.10f, 0.24f};
    c.tailLightDrop = 0.14f;
    return c;
}

// The greenhouse runs almost the whole length, but only the stretch at the front doors is a
// window, so the sides behind it are painted body. The glass at the back comes from rearWindows
// instead of a top span.
CarShape van() {
    CarShape c;
    c.name = "Van";
    c.stations = {
        {-2.40f, 0.88f, 0.42f, 1.05f, 1.92f, 0.06f, 0.03f},
        {-2.30f, 0.92f, 0.38f, 1.08f, 2.00f, 0.06f, 0.04f},
        {0.90f, 0.93f, 0.38f, 1.08f, 2.02f, 0.07f, 0.04f},
        {1.60f, 0.92f, 0.38f, 1.02f, 1.08f, kShoulder, 0.03f},
        {2.30f, 0.88f, 0.40f, 0.90f, 0.92f, kShoulder, 0.02f},
        {2.40f, 0.83f, 0.44f, 0.84f, 0.84f, kShoulder, 0.01f},
    };
    c.topSpans = {
        {-2.40f, TopRole::boot}, {-2.30f, TopRole::roof}, {0.90f, TopRole::glass}, {1.60f, TopRole::bonnet}};
    c.doors = {{-1.00f, 0.20f}, {0.20f, 1.10f}};
    c.sideWindows = {{0.24f, 0.85f}};
    c.wheelRadius = 0.34f;
    c.rearAxle = -1.50f;
    c.frontAxle = 1.55f;
    c.tailLightSize = {0.12f, 0.30f};
    c.tailLightDrop = 0.02f;
    c.rearWindows = {{0.34f, 0.42f}};
    c.rearWindowY = 1.55f;
    return c;
}

// A single door per side, with a side window that starts 15 cm behind it. The deep 0.30 inset
// narrows the roof, and the wide, shallow lamps suit a nose whose belt is only 0.62 high.
CarShape sports() {
    CarShape c;
    c.name = "Sports";
    c.stations = {
        {-2.15f, 0.84f, 0.34f, 0.78f, 0.80f, 0.08f, 0.01f},
        {-2.05f, 0.90f, 0.28f, 0.84f, 0.86f, 0.08f, 0.02f},
        {-1.55f, 0.92f, 0.26f, 0.86f, 0.90f, 0.09f, 0.03f},
        {-0.45f, 0.92f, 0.25f, 0.86f, 1.20f, 0.30f, 0.04f},
        {0.25f, 0.92f, 0.25f, 0.86f, 1.21f, 0.29f, 0.04f},
        {1.00f, 0.91f, 0.25f, 0.82f, 0.84f, 0.08f, 0.03f},
        {2.05f, 0.86f, 0.28f, 0.68f, 0.68f, kShoulder, 0.03f},
        {2.15f, 0.80f, 0.32f, 0.62f, 0.62f, kShoulder, 0.01f},
    };
    c.topSpans = {{-2.15f, TopRole::boot},
                  {-1.55f, TopRole::glass},
                  {-0.45f, TopRole::roof},
                  {0.25f, TopRole::glass},
                  {1.00f, TopRole::bonnet}};
    c.doors = {{-0.85f, 0.85f}};
    c.sideWindows = {{-1.00f, 0.25f}};
    c.sideBulge = 0.03f;
    c.wheelRadius = 0.31f;
    c.wheelWidth = 0.25f;
    c.archClearance = 0.06f;
    c.rearAxle = -1.30f;
    c.frontAxle = 1.30f;
    c.headlightSize = {0.34f, 0.09f};
    c.headlightDrop = 0.08f;
    c.tailLightSize = {0.32f, 0.07f};
    c.tailLightDrop = 0.07f;
    return c;
}

const CarShape& sedanShape() {
    static const CarShape s = sedan();
    return s;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Ranges include their rear edge but not their front one, so a z on the line between two adjoining
// doors belongs to just one of them.
bool within(const std::vector<glm::vec2>& spans, float z) {
    return std::any_of(spans.begin(), spans.end(), [z](glm::vec2 s) { return z >= s.x && z < s.y; });
}

}  // namespace

// The array is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order defines the design index, and a bad index yields a separate sedan object
// equal to entry 0.
const CarShape& carShape(int index) {
    static const CarShape shapes[kGarageCarCount] = {sedan(), hatchback(), pickup(), van(), sports()};
    if (index < 0 || index >= kGarageCarCount) {
        ww::Log::warn("art: no car design ", index, " (0..", kGarageCarCount - 1, "); using the sedan");
        return sedanShape();
    }
    return shapes[index];
}

float carRear(const CarShape& shape) { return shape.stations.front().z; }
float carFront(const CarShape& shape) { return shape.stations.back().z; }
float carLength(const CarShape& shape) { return carFront(shape) - carRear(shape); }

SectionBand sectionBand(int segment) {
    // Folds the left half onto the right, so that segment 23 maps to 0, 20 to 3 and 12 to 11, and
    // one set of limits serves both flanks.
    const int j = segment < kSectionTop ? segment : 2 * kSectionTop - 1 - segment;
    if (j <= 0) return SectionBand::under;
    if (j <= 2) return SectionBand::sill;
    if (j <= 5) return SectionBand::side;
    if (j <= 7) return SectionBand::shoulder;
    if (j == 8) return SectionBand::greenhouse;
    return SectionBand::top;
}

int sectionSide(int segment) {
    const SectionBand b = sectionBand(segment);
    if (b == SectionBand::under || b == SectionBand::top) return 0;
    return segment < kSectionTop ? 1 : -1;
}

// Finds the pair of stations round z and blends their fields linearly, then raises the bottom over
// the wheels. It needs at least two stations; the search stops at the last pair, so b always
// exists.
CarStation sectionAt(const CarShape& shape, float z) {
    const auto& st = shape.stations;
    z = std::clamp(z, st.front().z, st.back().z);
    std::size_t i = 0;
    while (i + 2 < st.size() && z > st[i + 1].z) ++i;
    const CarStation &a = st[i], &b = st[i + 1];
    // Two stations at the same z would divide by zero; the rear one is used then.
    const float t = b.z > a.z ? (z - a.z) / (b.z - a.z) : 0.0f;
    CarStation s;
    s.z = z;
    s.halfWidth = lerp(a.halfWidth, b.halfWidth, t);
    s.bottom = lerp(a.bottom, b.bottom, t);
    s.belt = lerp(a.belt, b.belt, t);
    s.top = lerp(a.top, b.top, t);
    s.inset = lerp(a.inset, b.inset, t);
    s.crown = lerp(a.crown, b.crown, t);
    s.bulge = shape.sideBulge;
    // Wheel arches: the bottom follows a circle round each axle.
    const float archRadius = shape.wheelRadius + shape.archClearance;
    // The arch circle is centred at axle height, which equals the wheel radius. Right over a sedan
    // axle the bottom becomes 0.32 + 0.39 = 0.71, and the max keeps the sill wherever it is
    // already higher.
    for (float axle : {shape.rearAxle, shape.frontAxle}) {
        const float dz = z - axle;
        if (std::abs(dz) < archRadius)
            s.bottom = std::max(s.bottom, shape.wheelRadius + std::sqrt(archRadius * archRadius - dz * dz));
    }
    // Leaves at least 10 cm of flank above an arch, so that sectionPoints never gets a zero or
    // negative height.
    s.bottom = std::min(s.bottom, s.belt - 0.1f);
    return s;
}

std::array<glm::vec2, kSectionPoints> sectionPoints(const CarStation& s) {
    constexpr float c45 = std::numbers::sqrt2_v<float> * 0.5f;
    const float hw = s.halfWidth, h = s.belt - s.bottom;
    const float rb = std::min(0.06f, 0.3f * h);       // sill rounding
    const float rs = std::min(kShoulder, 0.35f * h);  // shoulder rounding
    const float thw = hw - s.inset;
    std::array<glm::vec2, kSectionTop + 1> right;
    right[0] = {0.0f, s.bottom};
    right[1] = {hw - rb, s.bottom};
    right[2] = {hw - rb + rb * c45, s.bottom + rb - rb * c45};
    right[3] = {hw, s.bottom + rb};
    const float y0 = s.bottom + rb, y1 = s.belt - rs;
    for (int k = 1; k <= 2; ++k) {
        const float t = k / 3.0f;
        // The two points sit at a third and two thirds of the side, where the sine is about 0.87,
        // so a bulge of 0.02 pushes them out by about 17 mm.
        right[3 + k] = {hw + s.bulge * std::sin(std::numbers::pi_v<float> * t), lerp(y0, y1, t)};
    }
    right[6] = {hw, y1};
    right[7] = {hw - rs + rs * c45, s.belt - rs + rs * c45};
    right[8] = {hw - rs, s.belt};
    right[9] = {thw, s.top};
    // The crown is a parabola, 1 - f * f at fraction f of the half width, so 0.62 gives about 0.62
    // of the rise and 0.30 gives 0.91. carDents uses the same curve to put its sites on the
    // surface.
    right[10] = {thw * 0.62f, s.top + s.crown * (1.0f - 0.62f * 0.62f)};
    right[11] = {thw * 0.30f, s.top + s.crown * (1.0f - 0.30f * 0.30f)};
    right[12] = {0.0f, s.top + s.crown};
    std::array<glm::vec2, kSectionPoints> out;
    for (int j = 0; j <= kSectionTop; ++j) out[j] = right[j];
    // Mirrors points 11 down to 1 into 13 to 23; the top centre is not repeated.
    for (int j = kSectionTop + 1; j < 2 * kSectionTop; ++j)
        out[j] = {-right[2 * kSectionTop - j].x, right[2 * kSectionTop - j].y};
    out[2 * kSectionTop] = right[0];
    return out;
}

// Interpolates along points 3 to 6, the straight and bulged part of the flank. Heights below or
// above it return the plain half width, so the sill and shoulder roundings are not followed.
float flankX(const CarStation& s, float y) {
    const auto p = sectionPoints(s);
    if (y <= p[3].y) return p[3].x;
    for (int j = 3; j < 6; ++j) {
        if (y <= p[j + 1].y) {
            const float t = (y - p[j].y) / std::max(p[j + 1].y - p[j].y, 1e-6f);
            return lerp(p[j].x, p[j + 1].x, t);
        }
    }
    return p[6].x;
}

// The last span starting at or before z wins, which is why spans must ascend. A z behind the first
// span takes that span's role, and a design with no spans is all body.
TopRole topRoleAt(const CarShape& shape, float z) {
    TopRole role = shape.topSpans.empty() ? TopRole::body : shape.topSpans.front().role;
    for (const TopSpan& s : shape.topSpans)
        if (z >= s.zFrom) role = s.role;
    return role;
}

bool inDoor(const CarShape& shape, float z) { return within(shape.doors, z); }
bool inSideWindow(const CarShape& shape, float z) { return within(shape.sideWindows, z); }

// Gathers the z values that need a ring, sorts them, merges near duplicates and fills long gaps
// evenly. maxStep must be above zero.
std::vector<float> sectionZs(const CarShape& shape, float maxStep) {
    std::vector<float> keys;
    for (const CarStation& s : shape.stations) keys.push_back(s.z);
    for (const TopSpan& s : shape.topSpans) keys.push_back(s.zFrom);
    for (const auto* spans : {&shape.doors, &shape.sideWindows})
        for (glm::vec2 s : *spans) keys.insert(keys.end(), {s.x, s.y});
    const float archRadius = shape.wheelRadius + shape.archClearance;
    // Nine samples per arch, spaced by cosine so that they crowd towards its ends, where the
    // circle is steepest; k = 0 and 8 are the ends and k = 4 is the axle.
    for (float axle : {shape.rearAxle, shape.frontAxle})
        for (int k = 0; k <= 8; ++k)
            keys.push_back(axle - archRadius * std::cos(std::numbers::pi_v<float> * k / 8.0f));
    const float rear = carRear(shape), front = carFront(shape);
    std::erase_if(keys, [&](float z) { return z < rear || z > front; });
    std::sort(keys.begin(), keys.end());
    std::vector<float> out;
    for (float z : keys) {
        // Stations, roles and doors often share a z, and repeats would give slivers of no length.
        // Of keys closer than 4 mm the rearmost is kept.
        if (!out.empty() && z - out.back() < 0.004f) continue;
        if (!out.empty()) {
            const float gap = z - out.back();
            // For a gap of 0.5 and a step of 0.16, ceil(3.125) - 1 gives 3 extra rings, 0.125
            // apart.
            const int extra = static_cast<int>(std::ceil(gap / maxStep)) - 1;
            const float from = out.back();
            for (int k = 1; k <= extra; ++k) out.push_back(from + gap * k / (extra + 1));
        }
        out.push_back(z);
    }
    return out;
}

glm::vec3 wheelCentre(const CarShape& shape, int k) {
    const float z = k < 2 ? shape.frontAxle : shape.rearAxle;
    const CarStation s = sectionAt(shape, z);
    // Sets the wheel's outer face 3 cm inside the flank. At the sedan's front axle the half width
    // is about 0.876, so x is about 0.736.
    const float x = s.halfWidth - 0.5f * shape.wheelWidth - 0.03f;
    return {k % 2 == 0 ? -x : x, shape.wheelRadius, z};
}

}  // namespace art
