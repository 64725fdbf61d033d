#include "platform/kits/VehicleController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/VehicleTouchControls.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ww {

namespace {

float sane(float value, float min, float fallback) {
    return std::isfinite(value) && value >= min ? value : fallback;
}

}  // namespace

struct VehicleController::Impl {
    std::unique_ptr<RaycastVehicle> vehicle;
    float steering = 0.0f;
};

VehicleController::VehicleController() = default;

VehicleController::VehicleController(const VehicleController& other)
    : Component(other),
      driverInput(other.driverInput),
      maxEngineForce(other.maxEngineForce),
      maxReverseForce(other.maxReverseForce),
      maxBrake(other.maxBrake),
      rollingBrakeForce(other.rollingBrakeForce),
      engineBrakeForce(other.engineBrakeForce),
      engineBrakePerMps(other.engineBrakePerMps),
      maxSpeedKmh(other.maxSpeedKmh),
      maxReverseKmh(other.maxReverseKmh),
      maxSteer(other.maxSteer),
      steerSpeed(other.steerSpeed),
      wheelRadius(other.wheelRadius),
      suspensionRestLength(other.suspensionRestLength),
      suspensionStiffness(other.suspensionStiffness),
      suspensionCompression(other.suspensionCompression),
      suspensionRelaxation(other.suspensionRelaxation),
      maxSuspensionForce(other.maxSuspensionForce),
      frictionSlip(other.frictionSlip),
      rollInfluence(other.rollInfluence),
      wheelPositions(other.wheelPositions),
      wheelVisuals(other.wheelVisuals) {}

// onDisable normally dropped the vehicle; the vehicle leaves the world itself.
VehicleController::~VehicleController() = default;

void VehicleController::onDisable() { dropVehicle(); }

void VehicleController::dropVehicle() {
    if (!impl_ || !impl_->vehicle) return;
    impl_->vehicle->leave(object().getComponent<Rigidbody>());
    impl_->vehicle.reset();
    impl_->steering = 0.0f;
}

bool VehicleController::ensureVehicle() {
    Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!rb) {
        if (!loggedMissingBody_) {
            loggedMissingBody_ = true;
            Log::error("Scene data: VehicleController on '", object().name(),
                       "' needs a Rigidbody on the same object; the car cannot drive");
        }
        return false;
    }
    if (impl_ && impl_->vehicle && impl_->vehicle->ridesOn(*rb)) return true;
    // First drive, the body was rebuilt (deactivated and activated again), or it stopped running.
    dropVehicle();
    std::array<RaycastVehicle::Mount, RaycastVehicle::kWheels> mounts;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        mounts[i] = {wheelPositions[i], sane(suspensionRestLength, 0.01f, 0.35f), sane(wheelRadius, 0.05f, 0.38f),
                     i < 2};
    }
    auto vehicle = RaycastVehicle::build(engine().service<PhysicsWorld>(), *rb, mounts);
    if (!vehicle) return false;
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->vehicle = std::move(vehicle);
    return true;
}

void VehicleController::everyPhysicsStep() {
    if (!ensureVehicle()) return;
    RaycastVehicle& v = *impl_->vehicle;

    float throttle = 0.0f, brake = 0.0f, steer = 0.0f;
    if (driverInput) {
        const Input& in = engine().input();
        const VehicleTouchInput& touch = engine().service<VehicleTouchInput>();
        const auto held = [](bool b) { return b ? 1.0f : 0.0f; };
        throttle = std::max({held(in.action("drive_accelerate")),
                             std::clamp(in.gamepadAxis(GamepadAxis::RightTrigger), 0.0f, 1.0f),
                             held(touch.accelerate)});
        brake = std::max({held(in.action("drive_brake")),
                          std::clamp(in.gamepadAxis(GamepadAxis::LeftTrigger), 0.0f, 1.0f), held(touch.brake)});
        steer = held(in.action("drive_right")) - held(in.action("drive_left")) +
                in.gamepadAxis(GamepadAxis::LeftX) + held(touch.right) - held(touch.left);
        steer = std::clamp(steer, -1.0f, 1.0f);
    }

    const float speed = speedKmh();
    constexpr float kStoppedKmh = 1.0f;
    float engineForce = 0.0f;
    float brakeForce = 0.0f;
    if (!driverInput) {
        brakeForce = maxBrake;
    } else if (throttle > 0.0f && brake > 0.0f) {
        brakeForce = std::max(throttle, brake) * maxBrake;
    } else if (throttle > 0.0f) {
        if (speed < -kStoppedKmh) {
            brakeForce = throttle * maxBrake;
        } else if (speed < maxSpeedKmh) {
            engineForce = throttle * maxEngineForce;
        }
    } else if (brake > 0.0f) {
        if (speed > kStoppedKmh) {
            brakeForce = brake * maxBrake;
        } else if (speed > -maxReverseKmh) {
            engineForce = -brake * maxReverseForce;
        }
    } else {
        const float drag = std::max(engineBrakeForce, 0.0f) +
                           std::max(engineBrakePerMps, 0.0f) * std::abs(speed) / 3.6f;
        brakeForce = rollingBrakeForce + std::min(drag, std::max(maxBrake - rollingBrakeForce, 0.0f));
    }
    if (!std::isfinite(engineForce)) engineForce = 0.0f;
    if (!std::isfinite(brakeForce) || brakeForce < 0.0f) brakeForce = 0.0f;

    const float dt = Time::fixedDeltaTime();
    const float wanted = steer * sane(maxSteer, 0.0f, 0.5f);
    const float maxTurn = sane(steerSpeed, 0.0f, 2.5f) * dt;
    impl_->steering += std::clamp(wanted - impl_->steering, -maxTurn, maxTurn);

    for (int i = 0; i < RaycastVehicle::kWheels; ++i) {
        RaycastVehicle::Wheel w;
        w.connection = wheelPositions[static_cast<std::size_t>(i)];
        w.radius = sane(wheelRadius, 0.05f, 0.38f);
        w.restLength = sane(suspensionRestLength, 0.01f, 0.35f);
        w.stiffness = sane(suspensionStiffness, 0.0f, 25.0f);
        w.compression = sane(suspensionCompression, 0.0f, 4.4f);
        w.relaxation = sane(suspensionRelaxation, 0.0f, 2.3f);
        w.maxSuspensionForce = sane(maxSuspensionForce, 0.0f, 30000.0f);
        w.frictionSlip = sane(frictionSlip, 0.0f, 2.5f);
        w.rollInfluence = sane(rollInfluence, 0.0f, 0.1f);
        const bool front = i < 2;
        w.steering = front ? impl_->steering : 0.0f;
        w.engineForce = front ? 0.0f : engineForce;
        // The brake is the most impulse a wheel may take per step.
        w.brakeImpulse = brakeForce * dt;
        v.setWheel(i, w);
    }
}

void VehicleController::everyFrame() {
    if (!impl_ || !impl_->vehicle) return;
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!rb || !impl_->vehicle->ridesOn(*rb)) {
        dropVehicle();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        Transform* visual = wheelVisuals[static_cast<std::size_t>(i)].get();
        if (!visual) continue;
        glm::vec3 position(0.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        impl_->vehicle->wheelPose(i, position, rotation);
        visual->setPositionAndRotation(position, rotation);
    }
}

float VehicleController::speedKmh() const {
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!rb) return 0.0f;
    const glm::vec3 forward = rb->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::dot(rb->velocity(), forward) * 3.6f;
}

bool VehicleController::wheelOnGround(int i) const {
    return impl_ && impl_->vehicle && impl_->vehicle->wheelOnGround(i);
}

int VehicleController::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += wheelOnGround(i) ? 1 : 0;
    return n;
}

float VehicleController::steering() const { return impl_ ? impl_->steering : 0.0f; }

void VehicleController::placeAt(const glm::vec3& position, const glm::quat& rotation) {
    // The physics world teleports a dynamic body whose object was moved.
    transform().setPositionAndRotation(position, rotation);
    if (auto* body = object().getComponent<Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    if (impl_) impl_->steering = 0.0f;
}

}  // namespace ww
