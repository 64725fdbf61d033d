/*
 * Each step moves the progress along the centre line, picks a target beyond it and compares that
 * with the car's heading to choose keys. Progress never goes back, so a new drive needs a new
 * driver.
 */
#include "bot/RoadDriver.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

RoadDriver::Keys RoadDriver::step(const ww::Transform& car, float speedKmh) {
    const glm::vec3 at = car.position();
    const std::vector<glm::vec3>& line = yard_.centreline;
    // Looks only a few points on, so a distant stretch passing close by can't capture the
    // progress.
    const std::size_t end = std::min(progress_ + 8, line.size());
    for (std::size_t i = progress_; i < end; ++i)
        if (flatDistance(line[i], at) < flatDistance(line[progress_], at)) progress_ = i;
    glm::vec3 target;
    if (progress_ + kLookAhead < line.size()) {
        target = line[progress_ + kLookAhead];
    } else {
        const float yaw = glm::radians(yard_.parking.yawDegrees);
        // Two units beyond the parking position along its heading, so the target stays ahead on
        // arrival.
        target = yard_.parking.position + glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * 2.0f;
    }
    const glm::vec3 forward = car.forward();
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    const glm::vec3 to = target - at;
    Keys k;
    if (glm::length(glm::vec2(to.x, to.z)) > 1e-4f) {
        const float side = glm::dot(glm::normalize(glm::vec3(to.x, 0.0f, to.z)), right);
        k.right = side > 0.05f;
        k.left = side < -0.05f;
    }
    // From 22 to 30 km/h neither key is held.
    k.up = speedKmh < kCruiseKmh;
    k.down = speedKmh > kCruiseKmh + 8.0f;
    return k;
}

}  // namespace bot
