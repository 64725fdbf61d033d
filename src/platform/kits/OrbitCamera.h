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
//
// Keeping the target in view, as third-person games do:
//   - a sphere of `probeRadius` swept from the pivot toward the camera
//     (Physics::sphereCast, ignoring the target's own collider and objects
//     marked CameraOccluder::passThrough) keeps the camera `wallMargin` in
//     front of what it meets, so the near plane never pokes through a wall;
//     it jumps in at once and eases back out when the way clears;
//   - it never comes closer than `minDistance`: where the player's angle
//     leaves less room (or less than 40 % of `distance`), the camera rises
//     (up to 60 degrees more), and only when no rise leaves room and
//     `turnForRoom` is set, turns (the first of a fixed list of offsets that
//     leaves room), easing back to the player's angle once it clears; where
//     no angle leaves room the target fades out rather than filling the
//     screen. Without `turnForRoom` the view always looks the way the
//     player turned it, and only comes closer against a wall;
//   - `confineMin` / `confineMax`, when set, hold the camera inside a box
//     (the garage's inner walls) whenever the pivot is inside it;
//   - whatever carries a CameraOccluder and stands between the camera and
//     the target's body is drawn see-through (OccluderFader).
//
// The target's object may carry an OrbitTargetInfo: sprinting widens the
// field of view of the Camera on this object a little, flying raises the
// pivot, aiming brings the camera closer.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/OccluderFader.h"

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
    // A view direction or an offset to one, degrees.
    struct Angles {
        float yaw = 0.0f, pitch = 0.0f;
    };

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

    float wallMargin = 0.2f;    // metres kept between the camera sphere and what it meets
    float probeRadius = 0.25f;  // metres; keep above the near plane's corner distance
    // Closest the camera comes to the pivot while any angle of the offset
    // list leaves that much room; below it the target fades out.
    float minDistance = 1.2f;
    // Whether it may turn away from the player's angle to keep room; when
    // false it rises or comes closer instead, so a drag is never undone.
    bool turnForRoom = true;
    float targetFadeAlpha = 0.15f;  // the target's opacity with the camera at the pivot
    // Box the camera stays in while the pivot is inside it; no box while
    // confineMax is not above confineMin on every axis.
    glm::vec3 confineMin{0.0f}, confineMax{0.0f};

    float sprintFovIncrease = 8.0f;  // degrees added while the target sprints
    float fovSharpness = 8.0f;       // easing of the field of view, per second
    float flyingPivotRaise = 1.0f;   // metres the pivot rises while the target flies
    float aimDistance = 2.0f;        // metres from the pivot while the target aims

    // The smoothed pivot and the distance in use now (after walls).
    glm::vec3 pivot() const { return state_.pivot; }
    float currentDistance() const { return state_.distance; }
    // The angles the camera looks along now: the player's, plus what it
    // turned by to keep room (degrees).
    float viewYaw() const { return yaw + state_.avoidYaw; }
    float viewPitch() const { return pitch + state_.avoidPitch; }
    // How many renderers it draws see-through now (occluders and the target).
    std::size_t fadedRenderers() const { return state_.fader.fadedCount(); }
    // Jumps to the target next frame without smoothing (set-up, teleports).
    // A new target snaps on its own.
    void snapToTarget() { state_.snapNext = true; }

protected:
    void onCreate() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void afterFrame() override;

private:
    Angles viewFor(Angles offset) const;  // the player's angles plus `offset`, pitch within limits
    void orbitFromInput(float dt);
    void clampAngles();
    float allowedDistance(glm::vec3 pivot, Angles view, float wanted, const Collider* own) const;
    float confinedDistance(glm::vec3 pivot, glm::vec3 back, float wanted) const;
    Angles roomyOffset(glm::vec3 pivot, float wanted, const Collider* own) const;
    void keepRoom(glm::vec3 pivot, float wanted, const Collider* own, bool snap, float dt);
    void fadeWhatHides(const Transform& target, glm::vec3 camera, const Collider* own);
    void applyFieldOfView(bool sprinting, float dt);

    // What the camera has reached so far. A copy (instantiate) starts afresh
    // and snaps to its target on its first frame.
    struct State {
        State() = default;
        State(const State&) : State() {}
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assigning copies nothing
        State& operator=(const State&) { return *this; }

        glm::vec3 pivot{0.0f};
        bool pivotResting = false;  // caught up with the target, see afterFrame
        float distance = 0.0f;
        float flyRaise = 0.0f;
        float baseFov = -1.0f;  // the Camera's own field of view, read on the first frame
        const Transform* followed = nullptr;
        bool snapNext = true;
        int orbitPointer = -1;
        float avoidYaw = 0.0f, avoidPitch = 0.0f;
        OccluderFader fader;
    };
    State state_;
};

}  // namespace ww
