#pragma once
// Meshes of the cars, in car space (see CarShape.h), before they are put into
// scene objects. The body is lofted through the design's cross-sections and
// cut along its panel lines into the seven panel parts the game paints:
//
//   0 body shell: flanks outside the doors, sills, underside, nose and tail faces, pillars
//   1 roof        2 bonnet       3 left (-x) doors      4 right (+x) doors
//   5 front bumper                6 boot lid or bed floor, and rear bumper
//
// Condition 0 is plainly damaged (several dents, one crumpled front corner,
// a sagging front bumper), 1 partly repaired (a few shallow dents), 2 smooth.

#include "art/Deform.h"
#include "platform/render/Mesh.h"

#include <array>
#include <vector>

namespace art {

inline constexpr int kPanelCount = 7;
inline constexpr int kConditionCount = 3;

struct CarMeshes {
    std::array<ww::Mesh, kPanelCount> panels;
    ww::Mesh glass;
    ww::Mesh tyres;       // all four
    ww::Mesh rims;        // all four
    ww::Mesh headlights;  // both lenses, unlit look (broken in the garage, lit on the drive body)
    ww::Mesh tailLights;
    ww::Mesh trim;  // grille, mirrors, door handles
};

// The car's meshes in `condition` (clamped to 0..2). Damage moves panels,
// glass and trim, never wheels or lamps.
CarMeshes buildCarMeshes(int carIndex, int condition);

// The dents and crumples of a condition; none for condition 2.
std::vector<Dent> carDents(int carIndex, int condition);
std::vector<Crumple> carCrumples(int carIndex, int condition);

// Repaired headlight lens `light`: 0 is the right (+x) headlight, 1 the left.
// Slightly larger than and in front of the broken lens, so it covers it.
ww::Mesh repairedHeadlight(int carIndex, int light);

// The sticker decal of `side` (0 left, -x; 1 right, +x): a patch following
// the front door's surface about a centimetre off it, facing out, UVs so the
// design reads the right way round from outside.
ww::Mesh stickerPatch(int carIndex, int side);

// One wheel at the origin, axle along x: tyre and rim.
ww::Mesh wheelTyre(int carIndex);
ww::Mesh wheelRim(int carIndex);

// Car-space centre of a headlight (0 right, 1 left) and of a side's sticker.
glm::vec3 headlightCentre(int carIndex, int light);
glm::vec3 stickerCentre(int carIndex, int side);

}  // namespace art
