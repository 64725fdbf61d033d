/*
 * Drives a four-purpose chain around Bullet's raycast vehicle: build ties wheels to a rigid body's
 * slot and hands the vehicle to the physics world as an action, which then casts the wheel rays
 * and applies forces in every step. Callers set wheel values between steps and read contacts and
 * poses back. The world holds a raw pointer to the action, so it must be detached, by leave or the
 * destructor, before the vehicle is freed. The body's slot id, kept from build, tells whether a
 * body is still the one driven.
 */
#include "platform/physics/RaycastVehicle.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace ww {

using namespace physics_detail;

namespace {

// Wheel rays through the queries' filter, the chassis ignored. Whatever
// else a ray starts inside of it may still stand on.
struct GroundRaycaster final : btVehicleRaycaster {
    GroundRaycaster(const PhysicsWorld::Impl& world, const btCollisionObject* chassis)
        : world(world), chassis(chassis) {}

    // A null return tells Bullet's vehicle that the wheel has no ground under it. The fraction is
    // along from to to, and the vehicle works out the suspension length from it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        FilteredRayCallback cb(world, from, to);
        cb.ignoreObject = chassis;
        cb.skipInside = false;
        world.world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = unitNormal(cb.m_hitNormalWorld, btVector3(0.0f, 1.0f, 0.0f));
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

    const PhysicsWorld::Impl& world;
    const btCollisionObject* chassis;
};

// Bullet's vehicle keeps its wheels' contact where posing a wheel model
// (updateWheelTransform) clears it again; this one takes a copy right after
// the rays of each physics step, which the contact queries answer from.
struct ContactKeepingVehicle final : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;

    void updateAction(btCollisionWorld* world, btScalar step) override {
        // The base class casts the rays, so the copy has to come after it.
        btRaycastVehicle::updateAction(world, step);
        for (int i = 0; i < getNumWheels() && i < static_cast<int>(contacts.size()); ++i)
            contacts[static_cast<std::size_t>(i)] = getWheelInfo(i).m_raycastInfo.m_isInContact;
    }

    // Starts all false, so no wheel reports ground before the first step.
    std::array<bool, RaycastVehicle::kWheels> contacts{};
};

}  // namespace

// The vehicle points at the raycaster, so the raycaster is declared first and destroyed last. Impl
// lives on the heap, which keeps that address fixed when the owner is handed around.
struct RaycastVehicle::Impl {
    Impl(PhysicsWorld& world, BodySlot& body) : world(&world), raycaster(world.impl(), body.body.get()) {}

    PhysicsWorld* world;
    GroundRaycaster raycaster;
    std::unique_ptr<ContactKeepingVehicle> vehicle;
    std::uint64_t bodyId = 0;
    bool inWorld = false;
};

// Returns null when the body has no slot in this world. The order of mounts becomes the wheel
// index that setWheel, wheelOnGround and wheelPose take.
std::unique_ptr<RaycastVehicle> RaycastVehicle::build(PhysicsWorld& world, Rigidbody& body,
                                                      const std::array<Mount, kWheels>& mounts) {
    BodySlot* b = world.impl().bodyFor(body);
    if (!b) return nullptr;
    auto impl = std::make_unique<Impl>(world, *b);
    btRaycastVehicle::btVehicleTuning tuning;
    impl->vehicle = std::make_unique<ContactKeepingVehicle>(tuning, b->body.get(), &impl->raycaster);
    // Axis indices for right, up and forward: x, y and z.
    impl->vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0.0f, -1.0f, 0.0f);
    const btVector3 axle(-1.0f, 0.0f, 0.0f);  // with up +y this makes +z the forward axis
    for (const Mount& m : mounts)
        impl->vehicle->addWheel(toBt(m.connection), down, axle, m.restLength, m.radius, tuning, m.front);
    world.impl().attachAction(*b, impl->vehicle.get());
    // A parked car must still answer the throttle at once.
    world.impl().setAlwaysAwake(*b, true);
    impl->bodyId = b->id;
    impl->inWorld = true;
    return std::unique_ptr<RaycastVehicle>(new RaycastVehicle(std::move(impl)));
}

RaycastVehicle::RaycastVehicle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RaycastVehicle::~RaycastVehicle() {
    // Normally left already; never leave Bullet an action that dies here.
    if (impl_->inWorld && Engine::exists() && Engine::current().findService<PhysicsWorld>() == impl_->world)
        impl_->world->impl().detachAction(impl_->vehicle.get());
}

// Compares slot ids, so a body without a slot, or with another slot than the one built on, answers
// false.
bool RaycastVehicle::ridesOn(const Rigidbody& body) const {
    const BodySlot* b = impl_->world->impl().bodyFor(body);
    return b && b->id == impl_->bodyId;
}

// Safe to repeat: clearing inWorld makes later calls, and the destructor, skip the detach. With a
// null body the action is still removed, but nothing is allowed to sleep again.
void RaycastVehicle::leave(Rigidbody* body) {
    if (!impl_->inWorld) return;
    PhysicsWorld::Impl& world = impl_->world->impl();
    world.detachAction(impl_->vehicle.get());
    impl_->inWorld = false;
    if (!body) return;
    // The id check keeps a different body's sleep setting from being changed.
    if (BodySlot* b = Access::slot(*body); b && b->id == impl_->bodyId) world.setAlwaysAwake(*b, false);
}

// Stores values that the next physics step reads. Engine force, brake and steering stay in effect
// until set again, so letting go of the throttle means passing zero.
void RaycastVehicle::setWheel(int i, const Wheel& wheel) {
    btRaycastVehicle& v = *impl_->vehicle;
    if (i < 0 || i >= v.getNumWheels()) return;
    btWheelInfo& w = v.getWheelInfo(i);
    w.m_chassisConnectionPointCS = toBt(wheel.connection);
    w.m_wheelsRadius = wheel.radius;
    w.m_suspensionRestLength1 = wheel.restLength;
    w.m_suspensionStiffness = wheel.stiffness;
    w.m_wheelsDampingCompression = wheel.compression;
    w.m_wheelsDampingRelaxation = wheel.relaxation;
    w.m_maxSuspensionForce = wheel.maxSuspensionForce;
    w.m_frictionSlip = wheel.frictionSlip;
    w.m_rollInfluence = wheel.rollInfluence;
    v.setSteeringValue(wheel.steering, i);
    v.applyEngineForce(wheel.engineForce, i);
    v.setBrake(wheel.brakeImpulse, i);
}

bool RaycastVehicle::wheelOnGround(int i) const {
    if (i < 0 || i >= impl_->vehicle->getNumWheels()) return false;
    // Answers from the copy made in the last step, which wheelPose doesn't disturb.
    return impl_->vehicle->contacts[static_cast<std::size_t>(i)];
}

void RaycastVehicle::wheelPose(int i, glm::vec3& position, glm::quat& rotation) {
    if (i < 0 || i >= impl_->vehicle->getNumWheels()) return;
    // Passing true poses the wheel from the chassis's motion state rather than from the body's
    // simulated transform. An index out of range leaves both outputs as they were.
    impl_->vehicle->updateWheelTransform(i, true);
    const btTransform& t = impl_->vehicle->getWheelTransformWS(i);
    position = toGlm(t.getOrigin());
    rotation = toGlm(t.getRotation());
}

}  // namespace ww
