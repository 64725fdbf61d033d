#pragma once
// The garage cars, the drivable bodies and their wheels as scene objects.
//
// Car space (all builders): metres, root origin at the centre of the
// footprint on the ground, +z towards the front, +x to the car's right;
// wheels stand on y = 0. Cars are 4.0 to 4.9 m long.
//
// Garage car hierarchy (children by index; the level code addresses them so):
//   root "GarageCar <design>"  active, static BoxCollider the size of the body
//   ├ 0 "Condition0"   plainly damaged            ┐ all three inactive;
//   ├ 1 "Condition1"   partly repaired            │ children in this order:
//   ├ 2 "Condition2"   smooth                     ┘
//   │     0 Body  1 Roof  2 Bonnet  3 LeftDoors  4 RightDoors  5 FrontBumper
//   │     6 Rear (boot lid or bed floor, rear bumper)   — each a MeshRenderer:
//   │       parts 0, 2, 3, 4 use carMaterial on every car; parts 1, 5, 6 use
//   │       it on car 1 only and the trim material on the others
//   │     7 Glass  8 Tyres  9 Rims  10 Headlights (broken lenses)
//   │     11 TailLights  12 Trim (grille, mirrors, handles)
//   ├ 3 "StickersLeft"  side 0 (-x): children 0..4 = sticker designs 0..4, inactive
//   ├ 4 "StickersRight" side 1 (+x): the same
//   └ 5 "RepairedLights": 0 "LightRight" (+x headlight), 1 "LightLeft" (-x), inactive
//
// Light 0 sits on the +x side and light 1 on the -x side, so a light-repair
// working position 1 belongs at the front right and position 0 at the front
// left, as the stickering positions (0 left, 1 right).

#include "art/CarMaterials.h"
#include "art/CarShape.h"
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace art {

// Measures of a design, in car space, for placing working positions,
// triggers, colliders and the vehicle kit's wheels.
struct CarDimensions {
    std::string name;
    float length = 0.0f;
    float width = 0.0f;  // body, without mirrors
    float height = 0.0f;
    float frontZ = 0.0f;  // nose, without bumper
    float rearZ = 0.0f;
    float wheelRadius = 0.0f;
    float wheelWidth = 0.0f;
    std::array<glm::vec3, 4> wheelCentres{};      // front left, front right, rear left, rear right
    std::array<glm::vec3, 2> headlightCentres{};  // light 0 (+x), light 1 (-x)
    std::array<glm::vec3, 2> stickerCentres{};    // side 0 (-x), side 1 (+x)
    glm::vec3 colliderCenter{0.0f};
    glm::vec3 colliderSize{0.0f};
};

// An index outside 0 .. kGarageCarCount - 1 gives the sedan's, with a log line.
CarDimensions carDimensions(int carIndex);

// Builds garage car `carIndex` under `parent` (see the hierarchy above).
ww::SceneObject& buildGarageCar(ww::Engine& engine, ww::SceneObject* parent, int carIndex,
                                const CarMaterials& materials);

// The smooth body of the same design for the drivable car, without wheels:
//   root "DriveBody <design>", children
//   0 Body  1 Trim  2 Bonnet  3 LeftDoors  4 RightDoors  5 Glass  6 Headlights (lit)  7 TailLights
// Children 0, 2, 3 and 4 use carMaterial and are the ones painting recolours;
// on car 1, whose roof and bumpers are painted in the garage, those are part
// of child 0 so the painted drive body matches. Elsewhere they are in Trim.
ww::SceneObject& buildDriveBody(ww::Engine& engine, ww::SceneObject* parent, int carIndex,
                                const CarMaterials& materials);

// One wheel of the design for the vehicle kit: root "Wheel" at the wheel's
// centre, axle along local x, with children 0 "Tyre" and 1 "Rim".
ww::SceneObject& buildWheelVisual(ww::Engine& engine, ww::SceneObject* parent, int carIndex,
                                  const CarMaterials& materials);

}  // namespace art
