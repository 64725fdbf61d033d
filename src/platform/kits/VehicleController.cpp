#include "platform/kits/VehicleController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/VehicleTouchControls.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>

#include <algorithm>
#include <cmath>

namespace ww {

using namespace physics_detail;

namespace {

// Wheel rays that only see what a tyre can stand on: triggers are skipped
// (a checkpoint pad would otherwise lift the wheel off the road), and so is
// the car's own chassis, which the rays start inside of.
struct GroundRaycaster final : btVehicleRaycaster {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
            : ClosestRayResultCallback(from, to), chassis(chassis) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!obj || obj == chassis || !obj->hasContactResponse()) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        const btCollisionObject* chassis;
    };

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback cb(from, to, chassis);
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        btVector3 n = cb.m_hitNormalWorld;
        result.m_hitNormalInWorld = n.length2() > 0.0f ? n.normalized() : btVector3(0.0f, 1.0f, 0.0f);
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

    btDynamicsWorld* world = nullptr;
    const btCollisionObject* chassis = nullptr;
};

// Bullet's vehicle keeps its wheels' contact where posing a wheel model
// (updateWheelTransform) clears it again; this one takes a copy right after
// the rays of each physics step, which the contact queries answer from.
struct ContactKeepingVehicle final : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;

    void updateAction(btCollisionWorld* world, btScalar step) override {
        btRaycastVehicle::updateAction(world, step);
        for (int i = 0; i < getNumWheels() && i < static_cast<int>(contacts.size()); ++i)
            contacts[static_cast<std::size_t>(i)] = getWheelInfo(i).m_raycastInfo.m_isInContact;
    }

    std::array<bool, 4> contacts{};
};

float sane(float value, float min, float fallback) {
    return std::isfinite(value) && value >= min ? value : fallback;
}

}  // namespace

struct VehicleController::Impl {
    PhysicsWorld* world = nullptr;
    GroundRaycaster raycaster;
    std::unique_ptr<ContactKeepingVehicle> vehicle;
    std::uint64_t bodyId = 0;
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

VehicleController::~VehicleController() {
    // onDisable normally dropped it; never leave Bullet an action that dies here.
    if (impl_ && impl_->vehicle && Engine::exists() && engine().findService<PhysicsWorld>() == impl_->world)
        impl_->world->impl().detachAction(impl_->vehicle.get());
}

void VehicleController::onDisable() { dropVehicle(); }

void VehicleController::dropVehicle() {
    if (!impl_ || !impl_->vehicle) return;
    PhysicsWorld::Impl& world = impl_->world->impl();
    world.detachAction(impl_->vehicle.get());
    if (Rigidbody* rb = object().getComponent<Rigidbody>()) {
        if (BodySlot* b = Access::slot(*rb); b && b->id == impl_->bodyId) world.setAlwaysAwake(*b, false);
    }
    impl_->vehicle.reset();
    impl_->bodyId = 0;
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
    PhysicsWorld& physics = engine().service<PhysicsWorld>();
    BodySlot* b = physics.impl().bodyFor(*rb);
    if (!b) {
        dropVehicle();
        return false;
    }
    if (impl_ && impl_->vehicle && impl_->bodyId == b->id) return true;
    // First drive, or the body was rebuilt (deactivated and activated again).
    dropVehicle();
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->world = &physics;
    impl_->raycaster.world = &physics.impl().world;
    impl_->raycaster.chassis = b->body.get();

    btRaycastVehicle::btVehicleTuning tuning;
    impl_->vehicle = std::make_unique<ContactKeepingVehicle>(tuning, b->body.get(), &impl_->raycaster);
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0.0f, -1.0f, 0.0f);
    const btVector3 axle(-1.0f, 0.0f, 0.0f);  // with up +y this makes +z the forward axis
    for (int i = 0; i < 4; ++i) {
        impl_->vehicle->addWheel(toBt(wheelPositions[static_cast<std::size_t>(i)]), down, axle,
                                 sane(suspensionRestLength, 0.01f, 0.35f), sane(wheelRadius, 0.05f, 0.38f),
                                 tuning, i < 2);
    }
    physics.impl().attachAction(*b, impl_->vehicle.get());
    // A parked car must still answer the throttle at once.
    physics.impl().setAlwaysAwake(*b, true);
    impl_->bodyId = b->id;
    return true;
}

void VehicleController::everyPhysicsStep() {
    if (!ensureVehicle()) return;
    btRaycastVehicle& v = *impl_->vehicle;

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

    for (int i = 0; i < v.getNumWheels(); ++i) {
        btWheelInfo& w = v.getWheelInfo(i);
        w.m_chassisConnectionPointCS = toBt(wheelPositions[static_cast<std::size_t>(i)]);
        w.m_wheelsRadius = sane(wheelRadius, 0.05f, 0.38f);
        w.m_suspensionRestLength1 = sane(suspensionRestLength, 0.01f, 0.35f);
        w.m_suspensionStiffness = sane(suspensionStiffness, 0.0f, 25.0f);
        w.m_wheelsDampingCompression = sane(suspensionCompression, 0.0f, 4.4f);
        w.m_wheelsDampingRelaxation = sane(suspensionRelaxation, 0.0f, 2.3f);
        w.m_maxSuspensionForce = sane(maxSuspensionForce, 0.0f, 30000.0f);
        w.m_frictionSlip = sane(frictionSlip, 0.0f, 2.5f);
        w.m_rollInfluence = sane(rollInfluence, 0.0f, 0.1f);
        const bool front = i < 2;
        v.setSteeringValue(front ? impl_->steering : 0.0f, i);
        v.applyEngineForce(front ? 0.0f : engineForce, i);
        // Bullet's brake is the most impulse a wheel may take per step.
        v.setBrake(brakeForce * dt, i);
    }
}

void VehicleController::everyFrame() {
    if (!impl_ || !impl_->vehicle) return;
    Rigidbody* rb = object().getComponent<Rigidbody>();
    BodySlot* b = rb ? impl_->world->impl().bodyFor(*rb) : nullptr;
    if (!b || b->id != impl_->bodyId) {
        dropVehicle();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        Transform* visual = wheelVisuals[static_cast<std::size_t>(i)].get();
        if (!visual) continue;
        impl_->vehicle->updateWheelTransform(i, true);
        const btTransform& t = impl_->vehicle->getWheelTransformWS(i);
        visual->setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
    }
}

float VehicleController::speedKmh() const {
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!rb) return 0.0f;
    const glm::vec3 forward = rb->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::dot(rb->velocity(), forward) * 3.6f;
}

bool VehicleController::wheelOnGround(int i) const {
    if (!impl_ || !impl_->vehicle || i < 0 || i >= impl_->vehicle->getNumWheels()) return false;
    return impl_->vehicle->contacts[static_cast<std::size_t>(i)];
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
