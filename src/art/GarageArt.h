#pragma once
// The garage: a concrete floor, walls all round with a wide door in the
// front (+z) wall opening onto the test-drive yard, a four-post car lift
// round the car spot, a tool shelf holding the six tools, hanging lamps,
// signs and props. Open to the sky, so the sun lights it and the orbit
// camera can look in from above.
//
// World space, metres: the floor is centred on the origin at y = 0; the
// garage car stands on the car spot facing +z (towards the door).

#include "platform/core/Engine.h"

#include <glm/glm.hpp>

namespace art {

struct GarageLayout {
    glm::vec2 floorSize{24.0f, 20.0f};  // x and z extent of the floor inside the walls
    float wallHeight = 5.0f;
    float wallThickness = 0.3f;
    float doorWidth = 8.0f;  // opening in the front wall, full height doorHeight
    float doorHeight = 4.5f;
    float doorX = 0.0f;  // centre of the opening along x
    glm::vec3 carSpot{0.0f, 0.0f, -1.0f};
    // Centre of the shelf's footprint on the floor; the shelf's open front
    // faces +z turned by shelfYaw degrees about y. The default stands it
    // against the back wall, left of the car.
    glm::vec3 shelfPosition{-6.0f, 0.0f, -9.72f};
    float shelfYaw = 0.0f;

    float backWallZ() const { return -0.5f * floorSize.y; }  // inner faces
    float frontWallZ() const { return 0.5f * floorSize.y; }
    float sideWallX() const { return 0.5f * floorSize.x; }

    // Floor point in the middle of the door opening.
    glm::vec3 doorCentre() const;
    // Floor point 1 m in front of the shelf, where the mechanic stands to
    // take a tool (the shelf trigger and the pick-up spot belong here).
    glm::vec3 shelfFront() const;
    // Where the shelf pointer's tip goes: above the shelf's top.
    glm::vec3 shelfPointerPosition() const;
    // Where tool `tool` (0..5, clamped) lies on the shelf, world position of
    // the tool object's origin.
    glm::vec3 toolSlot(int tool) const;
    // Foot of lift post k (0..3): front left, front right, rear left, rear right of the car spot.
    glm::vec3 liftPost(int k) const;
};

// Shelf measures: 2.4 m wide, 0.5 deep, 2.1 tall.
inline constexpr glm::vec3 kShelfSize{2.4f, 2.1f, 0.5f};

// Builds the garage under `parent`: root "Garage" with children "Floor",
// "Walls", "Lift", "Shelf" (its child "Tools" holds the six tool models,
// child t = tool t), "Lamps", "Signs", "Props". Static box colliders: the
// floor, each wall, lift posts, the shelf and the big props.
ww::SceneObject& buildGarage(ww::Engine& engine, ww::SceneObject* parent, const GarageLayout& layout);

}  // namespace art
