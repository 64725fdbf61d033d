#pragma once
// The test-drive yard beyond the garage door (+z): grass, an S-shaped road
// with lane lines and red-and-white kerbs, a fence round it, trees outside;
// plus the checkpoint gates and the parking spot that the course places.
//
// World space, metres, y up; the yard's ground is at y = 0 like the garage
// floor. A yaw is in degrees about +y: yaw 0 faces +z, 90 faces +x.

#include "art/GarageArt.h"
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <vector>

namespace art {

struct YardPose {
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
};

struct YardLayout {
    float roadWidth = 7.0f;
    // Road centre line on the ground, in driving order, from the garage door
    // out; at most a couple of metres between points.
    std::vector<glm::vec3> centreline;
    // Checkpoint gates in course order, each standing across the road and
    // facing the direction of travel (drive through along the gate's +z).
    std::vector<YardPose> gates;
    // The parking bay: centre, facing the way the car drives in.
    YardPose parking;
    glm::vec2 parkingSize{3.2f, 6.0f};
    // Where the drivable car waits: just outside the door, facing the course.
    YardPose carStart;
    // The fenced area (x, z); the grass reaches well beyond it. The fence
    // runs from the garage's front corners (x = ±garageHalfWidth at
    // z = garageFrontZ) round the yard.
    glm::vec2 fenceMin{0.0f};
    glm::vec2 fenceMax{0.0f};
    float garageHalfWidth = 0.0f;
    float garageFrontZ = 0.0f;

    // The course used by the game: five gates along an S-bend, the parking
    // bay at the road's end, fitted to the garage's door.
    static YardLayout standard(const GarageLayout& garage);
};

// Gate measures: posts stand kGateWidth apart, centred on the gate's origin;
// the banner's underside is kGateClearance above the ground.
inline constexpr float kGateWidth = 9.2f;
inline constexpr float kGateClearance = 3.4f;

// Builds the yard under `parent`: root "Yard" with children "Ground",
// "Road", "Kerbs", "Fence", "Trees". Static colliders: the ground (a slab
// whose top is y = 0) and the fence. Gates and the parking spot are not part
// of it (the course objects own them).
ww::SceneObject& buildYard(ww::Engine& engine, ww::SceneObject* parent, const YardLayout& layout);

// A checkpoint gate at the origin: root "CheckpointGate <number>" with
// children 0 "Posts" (red and white, static colliders) and 1 "Banner"
// showing "CHECKPOINT" and `number` as given (pass k + 1 to count from one).
ww::SceneObject& buildCheckpointGate(ww::Engine& engine, ww::SceneObject* parent, int number);

// The parking spot, centred on the origin, entry towards -z: root
// "ParkingSpotVisual" with children 0 "Bay" (white frame and a big "P"
// painted on the ground, 3.2 × 6 m), 1 "Glow" (blue lamps at the corners),
// 2 "Sign" (a "P" sign on a post at the far end). No collider.
ww::SceneObject& buildParkingSpotVisual(ww::Engine& engine, ww::SceneObject* parent);

}  // namespace art
