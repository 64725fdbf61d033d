#pragma once
// The five car designs as data: cross-sections along the car, which part
// each stretch of surface belongs to, wheels and lamps. CarMesh lofts them
// into meshes; CarArt puts the meshes into scene objects.
//
// Car space: metres, origin at the centre of the footprint on the ground,
// +z towards the front, +x to the car's right, wheels standing on y = 0.

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace art {

inline constexpr int kGarageCarCount = 5;

// One cross-section. The body is a rounded box from `bottom` (sill) to `belt`
// (shoulder line), `halfWidth` either side of the centre; above it the
// greenhouse narrows by `inset` at each side up to `top`, whose middle rises
// by `crown`. Where `top` equals `belt` and `inset` is kShoulder there is no
// greenhouse (bonnet, boot deck); `top` below `belt` makes an open bed.
struct CarStation {
    float z = 0.0f;
    float halfWidth = 0.9f;
    float bottom = 0.3f;
    float belt = 1.0f;
    float top = 1.0f;
    float inset = 0.07f;
    float crown = 0.03f;
    float bulge = 0.0f;  // outward curve of the flanks at mid-height (sectionAt sets the design's)
};

// What the surface across the top of the sections is, from a z onwards.
enum class TopRole { bonnet, glass, roof, boot, body };

struct TopSpan {
    float zFrom = 0.0f;
    TopRole role = TopRole::body;
};

struct CarShape {
    std::string name;
    std::vector<CarStation> stations;    // rear (smallest z) to front
    std::vector<TopSpan> topSpans;       // ascending zFrom; the first starts at the rear
    std::vector<glm::vec2> doors;        // z ranges (rear, front) of the doors, per side the same
    std::vector<glm::vec2> sideWindows;  // z ranges where the greenhouse sides are glass
    float sideBulge = 0.02f;             // outward curve of the flanks
    float wheelRadius = 0.32f;
    float wheelWidth = 0.22f;
    float archClearance = 0.07f;  // arch radius minus wheel radius
    float rearAxle = -1.3f;
    float frontAxle = 1.3f;
    glm::vec2 headlightSize{0.30f, 0.12f};
    float headlightDrop = 0.12f;  // below the belt at the nose
    glm::vec2 tailLightSize{0.26f, 0.11f};
    float tailLightDrop = 0.10f;
    std::vector<glm::vec2> rearWindows;  // (half width, height) glass panes on the rear face, centred pairs
    float rearWindowY = 0.0f;
};

// Rounding of the shoulder, and the inset of a section without greenhouse.
inline constexpr float kShoulder = 0.07f;
// Points across one section: bottom centre, up the right flank, over the top,
// down the left flank, and the bottom centre again (so UVs can wrap).
inline constexpr int kSectionPoints = 25;
// Index of the top centre point; the right flank comes before it, the left after.
inline constexpr int kSectionTop = 12;

// Surface classes of the 24 segments of a section (segment j joins point j
// and j + 1).
enum class SectionBand { under, sill, side, shoulder, greenhouse, top };
SectionBand sectionBand(int segment);
// The side a segment lies on: +1 right (+x), -1 left, 0 across the middle.
int sectionSide(int segment);

// Design `index` (0 sedan, 1 hatchback, 2 pickup, 3 van, 4 sports); an index
// outside 0 .. kGarageCarCount - 1 gives the sedan with a log line.
const CarShape& carShape(int index);

float carLength(const CarShape& shape);
float carRear(const CarShape& shape);
float carFront(const CarShape& shape);

// The section at `z` (clamped to the car), interpolated between stations,
// with the wheel arches cut into its bottom.
CarStation sectionAt(const CarShape& shape, float z);
// The section's kSectionPoints points (x, y), in order.
std::array<glm::vec2, kSectionPoints> sectionPoints(const CarStation& s);
// x of the right flank at height y in section `s` (the left flank is at -x).
float flankX(const CarStation& s, float y);

TopRole topRoleAt(const CarShape& shape, float z);
bool inDoor(const CarShape& shape, float z);
bool inSideWindow(const CarShape& shape, float z);

// The z values of the cross-sections the body is lofted through: every
// station and role boundary, arch samples, and fill-in at most `maxStep` apart.
std::vector<float> sectionZs(const CarShape& shape, float maxStep = 0.16f);

// Centre of wheel k: 0 front left, 1 front right, 2 rear left, 3 rear right.
glm::vec3 wheelCentre(const CarShape& shape, int k);

}  // namespace art
