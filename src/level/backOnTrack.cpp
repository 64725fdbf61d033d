/*
 * Puts the test-drive car back on the course in two steps. A click only schedules putBackOnTrack,
 * and that call reads MyGameConstants::checkPointsPassed when it runs, so a checkpoint passed
 * during the delay still counts. placeFor turns the count into a spot and a point to face.
 */
#include "level/backOnTrack.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "state/MyGameConstants.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

std::span<const ww::Operation> backOnTrack::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&backOnTrack::backOnTrackClicked>("backOnTrackClicked"),
        ww::op<&backOnTrack::putBackOnTrack>("putBackOnTrack"),
    };
    return ops;
}

void backOnTrack::backOnTrackClicked() {
    if (pending_) return;
    pending_ = true;
    invokeLater("putBackOnTrack", delaySeconds);
}

// Where the car goes after `passed` checkpoints, and the point it faces.
bool backOnTrack::placeFor(int passed, glm::vec3& at, glm::vec3& toward) const {
    const ww::SceneObject* course = checkPoints.get();
    const std::size_t total = course ? course->transform().childCount() : 0;
    const ww::Transform* last =
        passed > 0 && course ? course->transform().child(static_cast<std::size_t>(passed - 1)) : nullptr;
    // With nothing passed, or no such child, the start pose stands in. With 5 checkpoints, passed
    // = 2 gives child 1 facing child 2, and passed = 5 gives child 4 facing the parking spot.
    const ww::Transform* from = last ? last : carStart.get();
    if (!from) return false;
    at = from->position();
    if (passed >= 0 && static_cast<std::size_t>(passed) < total)
        toward = course->transform().child(static_cast<std::size_t>(passed))->position();
    else if (ParkingSpot)
        toward = ParkingSpot->transform().position();
    else
        toward = at + from->forward();
    return true;
}

void backOnTrack::putBackOnTrack() {
    // Cleared before the early returns, so a reset that fails still leaves the button usable.
    pending_ = false;
    ww::VehicleController* vehicle = car.get();
    if (!vehicle || !vehicle->object().activeInHierarchy()) {
        ww::Log::warn("backOnTrack: no car on the road to put back");
        return;
    }
    glm::vec3 at{0.0f}, toward{0.0f};
    if (!placeFor(MyGameConstants::checkPointsPassed, at, toward)) {
        ww::Log::error("backOnTrack: neither checkPoints nor carStart is set in the scene");
        return;
    }
    const glm::vec3 d = toward - at;
    // Height is ignored, which keeps the car level: d = (3, 1, 0) gives atan2(3, 0), a quarter
    // turn from +z to +x. Points straight above each other give no direction, so yaw stays 0.
    const float yaw = std::abs(d.x) + std::abs(d.z) > 1e-4f ? std::atan2(d.x, d.z) : 0.0f;
    vehicle->placeAt(at + glm::vec3(0.0f, dropHeight, 0.0f),
                     glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}
