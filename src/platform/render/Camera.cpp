/*
 * Builds view and projection matrices from a camera's transform and lens fields, and keeps the
 * camera in the engine's RenderRegistry between onEnable and onDisable, where main() looks it up.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace ww {

Camera::Camera() : serial_(RenderRegistry::nextSerial()) {}

// Takes a fresh serial rather than the original's, so creation order stays distinct; a new field
// must be added to this list or copies keep its default.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      nearPlane(other.nearPlane),
      farPlane(other.farPlane),
      clearColor(other.clearColor),
      depth(other.depth),
      serial_(RenderRegistry::nextSerial()) {}

void Camera::onEnable() { engine().service<RenderRegistry>().add(*this); }
void Camera::onDisable() { engine().service<RenderRegistry>().remove(*this); }

Camera* Camera::main() { return Engine::current().service<RenderRegistry>().mainCamera(); }

float Camera::verticalFovFor(float aspect) const {
    if (aspect >= 1.0f || aspect <= 0.0f) return fieldOfView;
    // Portrait: keep the horizontal extent a square window would have, so
    // the scene does not shrink to a slit.
    const float v = 2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) / aspect);
    // At 60 degrees, aspect 0.5 gives about 98; below roughly 0.4 the 110 cap applies and the
    // horizontal view narrows after all.
    return glm::degrees(std::min(v, glm::radians(110.0f)));
}

glm::mat4 Camera::projection(float aspect) const {
    // Left-handed with clip depth -1 to 1; the handedness must match lookAtLH in view().
    return glm::perspectiveLH_NO(glm::radians(verticalFovFor(aspect)), aspect, nearPlane, farPlane);
}

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

}  // namespace ww
