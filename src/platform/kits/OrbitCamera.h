#pragma once
// A third-person camera that orbits a target, on the camera's own object.
//
// After every frame it moves toward a pivot `pivotHeight` metres above the
// target (smoothed), and places itself `distance` metres behind the pivot
// along its view direction, looking at it. The view direction is yaw (about
// the world up axis; 0 looks along +z, positive turns right) and pitch
// (positive looks down), kept within their limits.
//
// The player orbits it by dragging a pointer (mouse or finger) that went down
// outside the UI (UISystem::isCaptured), and with the gamepad's right stick.
// A ray from the pivot toward the camera (Physics::raycast, ignoring the
// target's own collider) keeps it `wallMargin` in front of walls: it jumps in
// at once and eases back out when the way clears.
//
// The target's object may carry an OrbitTargetInfo: sprinting widens the
// field of view of the Camera on this object a little, flying raises the
// pivot, aiming brings the camera closer.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/glm.hpp>

namespace ww {

class Collider;

// What the camera asks of its target. Implemented by the target's component
// (the mechanic's controller); found with getComponent<OrbitTargetInfo>().
class OrbitTargetInfo {
public:
    virtual ~OrbitTargetInfo() = default;
    virtual bool IsAiming() const = 0;
    virtual bool isSprinting() const = 0;
    virtual bool IsFlying() const = 0;
};

class OrbitCamera : public Component {
public:
    Ref<Transform> target;  // nothing to follow while empty: the camera stays put

    float distance = 4.0f;     // metres from pivot to camera
    float pivotHeight = 1.5f;  // metres above the target's origin
    float yaw = 0.0f;          // degrees
    float pitch = 15.0f;       // degrees
    float minPitch = -30.0f, maxPitch = 70.0f;
    bool limitYaw = false;  // when false yaw turns freely all the way round
    float minYaw = -180.0f, maxYaw = 180.0f;

    float pointerSensitivity = 0.25f;  // degrees per window pixel of drag
    float gamepadSpeed = 150.0f;       // degrees per second at full right-stick deflection
    // How quickly the pivot catches up with the target, per second: after
    // 1 / followSharpness seconds about 63 % of the gap is closed. 0 snaps.
    float followSharpness = 12.0f;
    float returnSharpness = 4.0f;  // easing back out after a wall, per second

    float wallMargin = 0.2f;   // metres kept between the camera and what the ray hits
    float minDistance = 0.3f;  // closest the camera comes to the pivot, walls or not

    float sprintFovIncrease = 8.0f;  // degrees added while the target sprints
    float fovSharpness = 8.0f;       // easing of the field of view, per second
    float flyingPivotRaise = 1.0f;   // metres the pivot rises while the target flies
    float aimDistance = 2.0f;        // metres from the pivot while the target aims

    // The smoothed pivot and the distance in use now (after walls).
    glm::vec3 pivot() const { return state_.pivot; }
    float currentDistance() const { return state_.distance; }
    // Jumps to the target next frame without smoothing (set-up, teleports).
    // A new target snaps on its own.
    void snapToTarget() { state_.snapNext = true; }

protected:
    void afterFrame() override;

private:
    void orbitFromInput(float dt);
    void clampAngles();
    float allowedDistance(glm::vec3 pivot, glm::vec3 back, float wanted, const Collider* own) const;
    void applyFieldOfView(bool sprinting, float dt);

    // What the camera has reached so far. A copy (instantiate) starts afresh
    // and snaps to its target on its first frame.
    struct State {
        State() = default;
        State(const State&) : State() {}
        State& operator=(const State&) { return *this; }

        glm::vec3 pivot{0.0f};
        float distance = 0.0f;
        float flyRaise = 0.0f;
        float baseFov = -1.0f;  // the Camera's own field of view, read on the first frame
        const Transform* followed = nullptr;
        bool snapNext = true;
        int orbitPointer = -1;
    };
    State state_;
};

}  // namespace ww
