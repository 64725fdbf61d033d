#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace ww {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Engine::current().findAll<Camera>())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

float Camera::verticalFovFor(float aspect) const {
    if (aspect >= 1.0f || aspect <= 0.0f) return fieldOfView;
    // Portrait: keep the horizontal extent a square window would have, so
    // the scene does not shrink to a slit.
    const float v = 2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) / aspect);
    return glm::degrees(std::min(v, glm::radians(110.0f)));
}

glm::mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(verticalFovFor(aspect)), aspect, nearPlane, farPlane);
}

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

}  // namespace ww
