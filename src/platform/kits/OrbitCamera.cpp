#include "platform/kits/OrbitCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace ww {
namespace {

// Fraction of the remaining gap closed in `dt` seconds at `sharpness` per
// second; frame-rate independent and never overshoots, even for long frames.
float approach(float sharpness, float dt) {
    if (!(sharpness > 0.0f)) return 1.0f;
    return 1.0f - std::exp(-sharpness * dt);
}

// Longest step a gamepad turn may take in one frame, seconds: a stalled frame
// must not spin the view.
constexpr float kMaxTurnStep = 0.1f;

}  // namespace

void OrbitCamera::orbitFromInput(float dt) {
    const Input& in = engine().input();
    const UISystem* ui = UISystem::find();
    if (state_.orbitPointer < 0) {
        for (const Pointer& p : in.pointers()) {
            if (p.wentDown && !(ui && ui->isCaptured(p.id))) {
                state_.orbitPointer = p.id;
                break;
            }
        }
    } else if (const Pointer* p = in.pointer(state_.orbitPointer)) {
        yaw += p->delta.x * pointerSensitivity;
        pitch += p->delta.y * pointerSensitivity;
    }
    if (const Pointer* p = in.pointer(state_.orbitPointer); !p || p->wentUp) state_.orbitPointer = -1;

    if (in.gamepadConnected()) {
        const float step = gamepadSpeed * std::min(dt, kMaxTurnStep);
        yaw += in.gamepadAxis(GamepadAxis::RightX) * step;
        pitch -= in.gamepadAxis(GamepadAxis::RightY) * step;  // stick up looks up
    }
}

void OrbitCamera::clampAngles() {
    if (!std::isfinite(yaw)) yaw = 0.0f;
    if (!std::isfinite(pitch)) pitch = 0.0f;
    pitch = std::clamp(pitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    if (limitYaw) {
        yaw = std::clamp(yaw, std::min(minYaw, maxYaw), std::max(minYaw, maxYaw));
    } else {
        yaw = std::remainder(yaw, 360.0f);
    }
}

float OrbitCamera::allowedDistance(glm::vec3 from, glm::vec3 back, float wanted, const Collider* own) const {
    RaycastHit hit;
    if (!Physics::raycast(from, back, wanted + wallMargin, &hit, own)) return wanted;
    return std::clamp(hit.distance - wallMargin, std::min(minDistance, wanted), wanted);
}

void OrbitCamera::applyFieldOfView(bool sprinting, float dt) {
    Camera* camera = object().getComponent<Camera>();
    if (!camera) return;
    if (state_.baseFov < 0.0f) state_.baseFov = camera->fieldOfView;
    const float wanted = state_.baseFov + (sprinting ? sprintFovIncrease : 0.0f);
    camera->fieldOfView += (wanted - camera->fieldOfView) * approach(fovSharpness, dt);
}

void OrbitCamera::afterFrame() {
    const float dt = std::max(engine().deltaTime(), 0.0f);
    orbitFromInput(dt);
    clampAngles();

    const Transform* t = target.get();
    if (!t) {
        state_.followed = nullptr;
        return;
    }
    const bool snap = state_.snapNext || t != state_.followed;
    state_.followed = t;
    state_.snapNext = false;

    const OrbitTargetInfo* info = t->object().getComponent<OrbitTargetInfo>();
    const bool flying = info && info->IsFlying();
    const bool aiming = info && info->IsAiming();
    const bool sprinting = info && info->isSprinting();

    const float raise = flying ? flyingPivotRaise : 0.0f;
    state_.flyRaise = snap ? raise : state_.flyRaise + (raise - state_.flyRaise) * approach(returnSharpness, dt);
    const glm::vec3 wantedPivot = t->position() + glm::vec3(0.0f, pivotHeight + state_.flyRaise, 0.0f);
    state_.pivot = snap ? wantedPivot : glm::mix(state_.pivot, wantedPivot, approach(followSharpness, dt));

    const glm::quat rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(pitch), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float wanted = std::max(aiming ? aimDistance : distance, 0.0f);
    // The target's own body never counts as a wall (a flying pivot is above it).
    const float allowed = allowedDistance(state_.pivot, -forward, wanted, t->object().getComponent<Collider>());
    if (snap || allowed < state_.distance) {
        state_.distance = allowed;  // never inside a wall, not even for a frame
    } else {
        state_.distance += (allowed - state_.distance) * approach(returnSharpness, dt);
    }

    transform().setPositionAndRotation(state_.pivot - forward * state_.distance, rotation);
    applyFieldOfView(sprinting, snap ? 0.0f : dt);
}

}  // namespace ww
