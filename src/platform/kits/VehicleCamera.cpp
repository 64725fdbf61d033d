#include "platform/kits/VehicleCamera.h"

#include "platform/core/Engine.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace ww {

void VehicleCamera::afterFrame() {
    Transform* car = target.get();
    if (!car) return;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 carPos = car->position();

    // Behind the car on the ground plane; a car pointing straight up or
    // down keeps the last direction rather than spinning the camera.
    glm::vec3 forward = car->forward();
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-3f) lastBack_ = -glm::normalize(forward);
    const glm::vec3 wanted = carPos + lastBack_ * distance + up * height;

    Transform& self = transform();
    glm::vec3 position = wanted;
    const float dt = engine().deltaTime();
    if (!snapNext_ && followSharpness > 0.0f && std::isfinite(followSharpness)) {
        const float t = 1.0f - std::exp(-followSharpness * std::max(dt, 0.0f));
        position = glm::mix(self.position(), wanted, t);
    }
    snapNext_ = false;

    const glm::vec3 look = carPos + up * lookHeight - position;
    if (glm::length(look) < 1e-4f) {
        self.setPosition(position);
        return;
    }
    const glm::vec3 dir = glm::normalize(look);
    // Looking straight down needs another up to build a rotation from.
    const glm::vec3 lookUp = std::fabs(glm::dot(dir, up)) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : up;
    self.setPositionAndRotation(position, glm::quatLookAtLH(dir, lookUp));
}

}  // namespace ww
