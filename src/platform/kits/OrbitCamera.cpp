#include "platform/kits/OrbitCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/kits/CameraOccluder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
// Distances this close count as equal (metres).
constexpr float kRoomSlack = 1e-3f;
// Share of the wanted distance the camera turns to keep before it settles
// for less: close to the minimum the mechanic fills too much of the view.
constexpr float kComfortableShare = 0.4f;

// Where the camera goes when the player's angle leaves no room, in order of
// preference (degrees added to yaw and pitch). Rising over what is behind it
// comes first and keeps the direction the player chose: an offset in yaw
// turns the view against the player's drag (at a shelf or a wall the drag
// then seems pinned) and changes what the walking keys mean mid-walk, so it
// is the last resort, taken only when no rise leaves the closest distance.
constexpr std::size_t kRisingOffsets = 5;
constexpr std::array<OrbitCamera::Angles, 18> kRoomOffsets{{
    {0.0f, 0.0f},
    {0.0f, 15.0f},
    {0.0f, 30.0f},
    {0.0f, 45.0f},
    {0.0f, 60.0f},
    {25.0f, 0.0f},
    {-25.0f, 0.0f},
    {25.0f, 15.0f},
    {-25.0f, 15.0f},
    {50.0f, 0.0f},
    {-50.0f, 0.0f},
    {50.0f, 15.0f},
    {-50.0f, 15.0f},
    {80.0f, 10.0f},
    {-80.0f, 10.0f},
    {120.0f, 10.0f},
    {-120.0f, 10.0f},
    {180.0f, 10.0f},
}};

glm::vec3 forwardOf(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f)) *
           glm::vec3(0.0f, 0.0f, 1.0f);
}

bool cameraPassesThrough(const Collider& c) {
    const auto* o = c.object().getComponentInParent<CameraOccluder>();
    return o && o->passThrough && o->isActiveAndEnabled();
}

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

float OrbitCamera::allowedDistance(glm::vec3 from, Angles view, float wanted, const Collider* own) const {
    const glm::vec3 back = -forwardOf(view.yaw, view.pitch);
    float d = wanted;
    RaycastHit hit;
    if (Physics::sphereCast(from, probeRadius, back, wanted + wallMargin, &hit, own, cameraPassesThrough))
        d = std::max(hit.distance - wallMargin, 0.0f);
    return std::clamp(std::min(d, confinedDistance(from, back, wanted)), 0.0f, wanted);
}

float OrbitCamera::confinedDistance(glm::vec3 from, glm::vec3 back, float wanted) const {
    const glm::vec3 lo = confineMin + glm::vec3(probeRadius), hi = confineMax - glm::vec3(probeRadius);
    if (!glm::all(glm::lessThan(lo, hi))) return wanted;
    if (!glm::all(glm::greaterThanEqual(from, lo)) || !glm::all(glm::lessThanEqual(from, hi))) return wanted;
    float d = wanted;
    for (int i = 0; i < 3; ++i) {
        if (back[i] > 1e-6f) d = std::min(d, (hi[i] - from[i]) / back[i]);
        if (back[i] < -1e-6f) d = std::min(d, (lo[i] - from[i]) / back[i]);
    }
    return d;
}

OrbitCamera::Angles OrbitCamera::roomyOffset(glm::vec3 from, float wanted, const Collider* own) const {
    // First choice: the least change that leaves a comfortable view; failing
    // that, the least that keeps the minimum; failing that, the most room.
    const float need = std::min(minDistance, wanted);
    const float comfortable = std::max(need, kComfortableShare * wanted);
    std::array<float, kRoomOffsets.size()> room{};
    for (std::size_t i = 0; i < kRoomOffsets.size(); ++i) {
        room[i] = allowedDistance(from, viewFor(kRoomOffsets[i]), wanted, own);
        if (i == 0 && room[0] >= comfortable - kRoomSlack) return kRoomOffsets[0];
    }
    const std::size_t offsets = turnForRoom ? room.size() : kRisingOffsets;
    for (std::size_t searched : {kRisingOffsets, offsets})
        for (float enough : {comfortable, need})
            for (std::size_t i = 0; i < searched; ++i)
                if (room[i] >= enough - kRoomSlack) return kRoomOffsets[i];
    std::size_t best = 0;
    for (std::size_t i = 1; i < offsets; ++i)
        if (room[i] > room[best] + kRoomSlack) best = i;
    return kRoomOffsets[best];
}

void OrbitCamera::keepRoom(glm::vec3 from, float wanted, const Collider* own, bool snap, float dt) {
    const float need = std::min(minDistance, wanted);
    const Angles goal = roomyOffset(from, wanted, own);
    Angles applied{state_.avoidYaw, state_.avoidPitch};
    if (snap) {
        applied = goal;
    } else {
        const float k = approach(returnSharpness, dt);
        applied.yaw += (goal.yaw - applied.yaw) * k;
        applied.pitch += (goal.pitch - applied.pitch) * k;
        // An angle on the way that leaves less room than the goal (short of a
        // comfortable view) is left at once: easing must never bring the
        // camera close.
        const float goalRoom = allowedDistance(from, viewFor(goal), wanted, own);
        const float enough = std::min(goalRoom, std::max(need, kComfortableShare * wanted));
        if (allowedDistance(from, viewFor(applied), wanted, own) < enough - kRoomSlack) applied = goal;
    }
    state_.avoidYaw = applied.yaw;
    state_.avoidPitch = applied.pitch;
}

void OrbitCamera::fadeWhatHides(const Transform& target, glm::vec3 camera, const Collider* own) {
    std::vector<glm::vec3> points{state_.pivot};
    if (own) {
        // Down the middle and both flanks as the camera sees them: a post
        // that hides half of him misses the middle line.
        const Bounds b = own->bounds();
        const float top = b.max().y, bottom = b.min().y;
        glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), b.center - camera);
        across.y = 0.0f;
        const float length = glm::length(across);
        across =
            length > 1e-4f ? across / length * (0.8f * std::min(b.extents.x, b.extents.z)) : glm::vec3(0.0f);
        for (float y : {bottom + 0.2f * (top - bottom), b.center.y, top - 0.1f * (top - bottom)})
            for (float side : {0.0f, -1.0f, 1.0f})
                points.push_back(glm::vec3(b.center.x, y, b.center.z) + side * across);
    } else {
        points.push_back(target.position());
    }
    for (const glm::vec3& p : points) {
        const glm::vec3 to = p - camera;
        const float length = glm::length(to);
        if (length < 1e-4f) continue;
        for (const RaycastHit& hit : Physics::raycastAll(camera, to, length, own)) {
            const auto* occluder = hit.collider->object().getComponentInParent<CameraOccluder>();
            if (occluder && occluder->isActiveAndEnabled())
                state_.fader.fade(occluder->object(), occluder->alpha);
        }
    }
    if (state_.distance < minDistance - kRoomSlack) {
        const float span = std::max(minDistance - probeRadius, 1e-3f);
        const float t = std::clamp((state_.distance - probeRadius) / span, 0.0f, 1.0f);
        state_.fader.fade(target.object(), targetFadeAlpha + (1.0f - targetFadeAlpha) * t);
    }
    state_.fader.endFrame();
}

void OrbitCamera::applyFieldOfView(bool sprinting, float dt) {
    Camera* camera = object().getComponent<Camera>();
    if (!camera) return;
    if (state_.baseFov < 0.0f) state_.baseFov = camera->fieldOfView;
    const float wanted = state_.baseFov + (sprinting ? sprintFovIncrease : 0.0f);
    camera->fieldOfView += (wanted - camera->fieldOfView) * approach(fovSharpness, dt);
}

// Listed from its first activation to its end, active or not: the job
// camera asks for it while the walking view is switched off.
void OrbitCamera::onCreate() { Registry<OrbitCamera>::of(engine()).add(*this); }

void OrbitCamera::onDestroy() { Registry<OrbitCamera>::leave(engine(), *this); }

void OrbitCamera::onEnable() { state_.snapNext = true; }

void OrbitCamera::onDisable() { state_.fader.restoreAll(); }

OrbitCamera::Angles OrbitCamera::viewFor(Angles offset) const {
    const float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
    return {yaw + offset.yaw, std::clamp(pitch + offset.pitch, lo, hi)};
}

void OrbitCamera::afterFrame() {
    const float dt = std::max(engine().deltaTime(), 0.0f);
    orbitFromInput(dt);
    clampAngles();

    const Transform* t = target.get();
    if (!t) {
        state_.followed = nullptr;
        state_.fader.restoreAll();
        return;
    }
    const bool snap = state_.snapNext || t != state_.followed;
    if (t != state_.followed) state_.fader.restoreAll();
    state_.followed = t;
    state_.snapNext = false;

    const OrbitTargetInfo* info = t->object().getComponent<OrbitTargetInfo>();
    const bool flying = info && info->IsFlying();
    const bool aiming = info && info->IsAiming();
    const bool sprinting = info && info->isSprinting();

    const float raise = flying ? flyingPivotRaise : 0.0f;
    state_.flyRaise =
        snap ? raise : state_.flyRaise + (raise - state_.flyRaise) * approach(returnSharpness, dt);
    const glm::vec3 wantedPivot = t->position() + glm::vec3(0.0f, pivotHeight + state_.flyRaise, 0.0f);
    // A body resting on the floor settles by a millimetre or two now and
    // then. Following that moves nothing a player can see, but it would move
    // the whole picture, which a still camera lets the renderer keep. So a
    // pivot that has caught up stays until its target has gone further.
    constexpr float kRestingSettle = 0.005f, kCaughtUp = 1e-4f;
    if (snap) {
        state_.pivot = wantedPivot;
        state_.pivotResting = true;
    } else if (!state_.pivotResting || glm::distance(wantedPivot, state_.pivot) > kRestingSettle) {
        state_.pivot = glm::mix(state_.pivot, wantedPivot, approach(followSharpness, dt));
        state_.pivotResting = glm::distance(wantedPivot, state_.pivot) <= kCaughtUp;
        if (state_.pivotResting) state_.pivot = wantedPivot;
    }

    const float wanted = std::max(aiming ? aimDistance : distance, 0.0f);
    // The target's own body never counts as a wall (a flying pivot is above it).
    const Collider* own = t->object().getComponent<Collider>();
    keepRoom(state_.pivot, wanted, own, snap, dt);
    const Angles view = viewFor({state_.avoidYaw, state_.avoidPitch});
    const float allowed = allowedDistance(state_.pivot, view, wanted, own);
    if (snap || allowed < state_.distance) {
        state_.distance = allowed;  // never inside a wall, not even for a frame
    } else {
        state_.distance += (allowed - state_.distance) * approach(returnSharpness, dt);
        // Easing out starts at the closest distance allowed, not inside the body.
        state_.distance = std::max(state_.distance, std::min(allowed, std::min(minDistance, wanted)));
    }

    const glm::quat rotation = glm::angleAxis(glm::radians(view.yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(glm::radians(view.pitch), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 position = state_.pivot - forwardOf(view.yaw, view.pitch) * state_.distance;
    transform().setPositionAndRotation(position, rotation);
    fadeWhatHides(*t, position, own);
    applyFieldOfView(sprinting, snap ? 0.0f : dt);
}

}  // namespace ww
