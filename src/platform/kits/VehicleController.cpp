/*
 * Turns driver input into engine, brake and steering values for the four wheels of a raycast
 * vehicle, and poses the wheel models from the result. Each physics step makes sure a vehicle
 * rides on the object's current Rigidbody, reads the pedals, converts them to forces according to
 * the signed speed, and hands every wheel a complete setup built from the tuning fields. Each
 * rendered frame only reads poses back. The eased steering angle is the state carried from step to
 * step, and it returns to zero when the vehicle is dropped or the car is placed.
 */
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

// A value below `min` is replaced by `fallback`, not clamped: a wheel radius of 0.01 becomes 0.38,
// not 0.05. NaN and infinity fall back too, and there is no upper limit.
float sane(float value, float min, float fallback) {
    return std::isfinite(value) && value >= min ? value : fallback;
}

// What the driver asks for, each 0 .. 1 (steer -1 .. 1, positive right);
// the strongest source wins.
struct Pedals {
    float throttle = 0.0f, brake = 0.0f, steer = 0.0f;
};

Pedals readPedals(const Input& in, const VehicleTouchInput& touch) {
    const auto held = [](bool b) { return b ? 1.0f : 0.0f; };
    Pedals p;
    p.throttle =
        std::max({held(in.action("drive_accelerate")),
                  std::clamp(in.gamepadAxis(GamepadAxis::RightTrigger), 0.0f, 1.0f), held(touch.accelerate)});
    p.brake = std::max({held(in.action("drive_brake")),
                        std::clamp(in.gamepadAxis(GamepadAxis::LeftTrigger), 0.0f, 1.0f), held(touch.brake)});
    // Steering sources add up instead of competing, so left and right held together cancel out.
    // The left key with the stick at 0.4 to the right gives -0.6, and the clamp keeps two sources
    // on the same side from passing full lock.
    p.steer = held(in.action("drive_right")) - held(in.action("drive_left")) +
              in.gamepadAxis(GamepadAxis::LeftX) + held(touch.right) - held(touch.left);
    p.steer = std::clamp(p.steer, -1.0f, 1.0f);
    return p;
}

// N per driven wheel, and N per wheel of brake.
struct Forces {
    float engine = 0.0f, brake = 0.0f;
};

// `speed` is signed km/h. At most one of engine and brake comes out non-zero, so the wheels never
// drive against their own brakes; both pedals together count as braking with the stronger one.
Forces pedalForces(const VehicleController& car, const Pedals& p, float speed) {
    constexpr float kStoppedKmh = 1.0f;
    Forces f;
    if (!car.driverInput) {
        f.brake = car.maxBrake;
    } else if (p.throttle > 0.0f && p.brake > 0.0f) {
        f.brake = std::max(p.throttle, p.brake) * car.maxBrake;
    } else if (p.throttle > 0.0f) {
        // Rolling backwards faster than 1 km/h is braked first; from there the engine pulls. At or
        // above maxSpeedKmh both forces stay zero, so a held throttle adds no engine drag either.
        if (speed < -kStoppedKmh) {
            f.brake = p.throttle * car.maxBrake;
        } else if (speed < car.maxSpeedKmh) {
            f.engine = p.throttle * car.maxEngineForce;
        }
    } else if (p.brake > 0.0f) {
        // The same pedal brakes above 1 km/h and reverses at or below it, until the car backs up
        // at maxReverseKmh. The small threshold lets reverse engage without waiting for an exact
        // standstill.
        if (speed > kStoppedKmh) {
            f.brake = p.brake * car.maxBrake;
        } else if (speed > -car.maxReverseKmh) {
            f.engine = -p.brake * car.maxReverseForce;
        }
    } else {
        // Dividing by 3.6 turns km/h into m/s. With the default tuning, 36 km/h gives 780 + 60 *
        // 10 = 1380 N of drag, plus 120 N rolling, so 1500 N per wheel. At 90 km/h the drag of
        // 2280 N is cut to the 1880 N of room, which makes 2000 N.
        const float drag = std::max(car.engineBrakeForce, 0.0f) +
                           std::max(car.engineBrakePerMps, 0.0f) * std::abs(speed) / 3.6f;
        const float room = std::max(car.maxBrake - car.rollingBrakeForce, 0.0f);
        f.brake = car.rollingBrakeForce + std::min(drag, room);
    }
    // Non-finite tuning would otherwise reach the simulation through these products. A negative
    // engine force is kept because it means reverse; a negative brake has no meaning and becomes
    // zero.
    if (!std::isfinite(f.engine)) f.engine = 0.0f;
    if (!std::isfinite(f.brake) || f.brake < 0.0f) f.brake = 0.0f;
    return f;
}

// Wheel i's suspension and tyre, out-of-range tuning replaced by the defaults.
RaycastVehicle::Wheel wheelSetup(const VehicleController& car, std::size_t i) {
    RaycastVehicle::Wheel w;
    w.connection = car.wheelPositions[i];
    w.radius = sane(car.wheelRadius, 0.05f, 0.38f);
    w.restLength = sane(car.suspensionRestLength, 0.01f, 0.35f);
    w.stiffness = sane(car.suspensionStiffness, 0.0f, 25.0f);
    w.compression = sane(car.suspensionCompression, 0.0f, 4.4f);
    w.relaxation = sane(car.suspensionRelaxation, 0.0f, 2.3f);
    w.maxSuspensionForce = sane(car.maxSuspensionForce, 0.0f, 30000.0f);
    w.frictionSlip = sane(car.frictionSlip, 0.0f, 2.5f);
    w.rollInfluence = sane(car.rollInfluence, 0.0f, 0.1f);
    return w;
}

}  // namespace

// Outlives the vehicle it holds: dropVehicle empties `vehicle` but keeps this object, so users
// check both pointers.
struct VehicleController::Impl {
    std::unique_ptr<RaycastVehicle> vehicle;
    float steering = 0.0f;
};

VehicleController::VehicleController() = default;

// Leaves out impl_ and loggedMissingBody_, so the copy starts without a vehicle and builds one on
// its own body. A new tuning field has to be added to this list, or copies silently get its
// default.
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

// Does nothing without a vehicle, so it can be called before the first drive. The vehicle leaves
// before it is destroyed, and is given the Rigidbody the object has now, which may be null or not
// the one it was built on.
void VehicleController::dropVehicle() {
    if (!impl_ || !impl_->vehicle) return;
    impl_->vehicle->leave(object().getComponent<Rigidbody>());
    impl_->vehicle.reset();
    impl_->steering = 0.0f;
}

// Returns true only with a vehicle riding on the current body, which is what lets everyPhysicsStep
// use impl_ unchecked.
bool VehicleController::ensureVehicle() {
    Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!rb) {
        // This runs every physics step, so the flag keeps a missing body from filling the log.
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
        // Same limits and fallbacks as in wheelSetup, so the mounts agree with the wheel settings
        // sent later. The last value marks the front pair.
        mounts[i] = {wheelPositions[i], sane(suspensionRestLength, 0.01f, 0.35f),
                     sane(wheelRadius, 0.05f, 0.38f), i < 2};
    }
    auto vehicle = RaycastVehicle::build(engine().service<PhysicsWorld>(), *rb, mounts);
    // A failed build leaves no vehicle behind, and the next physics step tries again.
    if (!vehicle) return false;
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->vehicle = std::move(vehicle);
    return true;
}

void VehicleController::everyPhysicsStep() {
    if (!ensureVehicle()) return;
    // Without driver input the pedals are all zero, so the wheels also ease back to straight while
    // pedalForces applies full brake.
    const Pedals pedals =
        driverInput ? readPedals(engine().input(), engine().service<VehicleTouchInput>()) : Pedals{};
    const Forces forces = pedalForces(*this, pedals, speedKmh());

    const float dt = Time::fixedDeltaTime();
    const float wanted = pedals.steer * sane(maxSteer, 0.0f, 0.5f);
    // Limits how far the angle moves in one step: at 2.5 rad/s and a step of 0.02 s that is 0.05
    // rad, so reaching the 0.5 rad lock from straight takes ten steps.
    const float maxTurn = sane(steerSpeed, 0.0f, 2.5f) * dt;
    impl_->steering += std::clamp(wanted - impl_->steering, -maxTurn, maxTurn);

    for (int i = 0; i < RaycastVehicle::kWheels; ++i) {
        RaycastVehicle::Wheel w = wheelSetup(*this, static_cast<std::size_t>(i));
        const bool front = i < 2;
        w.steering = front ? impl_->steering : 0.0f;
        w.engineForce = front ? 0.0f : forces.engine;
        // The brake is the most impulse a wheel may take per step.
        w.brakeImpulse = forces.brake * dt;
        impl_->vehicle->setWheel(i, w);
    }
}

void VehicleController::everyFrame() {
    if (!impl_ || !impl_->vehicle) return;
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    // The body can vanish or be rebuilt between physics steps. Posing stops at once, and the next
    // step builds a new vehicle if it can.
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
    // Uses the body's own rotation and +z axis. Projecting onto it ignores sideways sliding: 10
    // m/s straight ahead reads 36, the same speed purely sideways reads 0.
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
    // Without this the body would carry its old motion on from the new place.
    if (auto* body = object().getComponent<Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    if (impl_) impl_->steering = 0.0f;
}

}  // namespace ww
