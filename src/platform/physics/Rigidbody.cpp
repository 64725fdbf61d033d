/*
 * Keeps a component's fields and transform in step with a Bullet body that the physics world owns.
 * Enabling registers the component and disabling or destroying it unregisters it; in between, most
 * calls go through built() to reach the body. Without a body, setters leave their values in the
 * component or the transform and getters answer from there. Non-finite input is logged and dropped
 * before anything changes.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

#include <cmath>

namespace ww {

using namespace physics_detail;

namespace {

// The Bullet body, once it exists (resolving what is pending first).
BodySlot* built(const Rigidbody& rb) {
    if (!Access::slot(rb)) return nullptr;
    auto* world = rb.engine().findService<PhysicsWorld>();
    return world ? world->impl().bodyFor(rb) : nullptr;
}

}  // namespace

// slot_ keeps its null initialiser: copying the pointer would tie two components to one simulated
// body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      useGravity(other.useGravity),
      linearDamping(other.linearDamping),
      angularDamping(other.angularDamping),
      freezeRotationX(other.freezeRotationX),
      freezeRotationY(other.freezeRotationY),
      freezeRotationZ(other.freezeRotationZ),
      kinematic_(other.kinematic_) {}

Rigidbody::~Rigidbody() {
    // The engine check comes first because engine() is needed to reach the world, and a component
    // can outlive the engine.
    if (slot_ && Engine::exists()) {
        if (auto* world = engine().findService<PhysicsWorld>()) world->impl().removeBody(*this);
    }
}

void Rigidbody::onEnable() { engine().service<PhysicsWorld>().impl().addBody(*this); }

void Rigidbody::onDisable() {
    if (auto* world = engine().findService<PhysicsWorld>()) world->impl().removeBody(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (kinematic) {
        velocity_ = angularVelocity_ = glm::vec3(0.0f);
        // Drops force queued while dynamic, so it cannot act after a later switch back.
        pendingForce_ = glm::vec3(0.0f);
    }
    if (BodySlot* b = built(*this)) engine().service<PhysicsWorld>().impl().setKinematic(*b, kinematic);
}

glm::vec3 Rigidbody::velocity() const {
    if (BodySlot* b = built(*this)) return toGlm(b->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!finite(v)) {
        Log::error("Rigidbody on '", object().name(), "': velocity must be finite; unchanged");
        return;
    }
    if (kinematic_) return;
    velocity_ = v;
    if (BodySlot* b = built(*this)) {
        b->body->setLinearVelocity(toBt(v));
        // Bullet does not integrate a sleeping body, and setting a velocity does not wake it, so
        // it is activated explicitly.
        b->body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (BodySlot* b = built(*this)) return toGlm(b->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    if (!finite(v)) {
        Log::error("Rigidbody on '", object().name(), "': angular velocity must be finite; unchanged");
        return;
    }
    if (kinematic_) return;
    // Bullet's angular factor only filters impulses; a velocity set here
    // must not turn a locked axis either.
    const glm::vec3 locked(freezeRotationX ? 0.0f : 1.0f, freezeRotationY ? 0.0f : 1.0f,
                           freezeRotationZ ? 0.0f : 1.0f);
    // With X and Z frozen, (1, 2, 3) becomes (0, 2, 0); the masked value is also what gets cached.
    angularVelocity_ = v * locked;
    if (BodySlot* b = built(*this)) {
        b->body->setAngularVelocity(toBt(angularVelocity_));
        b->body->activate(true);
    }
}

void Rigidbody::addForce(const glm::vec3& force) {
    if (!finite(force)) {
        Log::error("Rigidbody on '", object().name(), "': force must be finite; ignored");
        return;
    }
    // Only accumulates: two calls with (0, 0, 10) leave (0, 0, 20) pending, and the Bullet body is
    // not touched here.
    if (!kinematic_) pendingForce_ += force;
}

void Rigidbody::moveRotation(const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    // Checked after normalising, which turns NaN or infinite components into NaN; a merely
    // unnormalised quaternion is accepted.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        Log::error("Rigidbody on '", object().name(), "': rotation must be finite; unchanged");
        return;
    }
    transform().setRotation(q);
    BodySlot* b = built(*this);
    if (!b || b->kinematic) return;  // the body follows the transform at the next step
    btTransform t = b->body->getWorldTransform();
    t.setRotation(toBt(q));
    b->body->setWorldTransform(t);
    // Bullet derives the pose it gives motion states from the interpolation transform, so both
    // transforms and the motion state's pose must change together or the old pose could come back.
    b->body->setInterpolationWorldTransform(t);
    b->motion->pose = t;
    b->body->activate(true);
    // Taken last, so it records the transform as this call left it, matching the pose the body
    // already has.
    b->lastPose = worldPose(transform());
}

void Rigidbody::movePosition(const glm::vec3& position) {
    if (!finite(position)) {
        Log::error("Rigidbody on '", object().name(), "': position must be finite; unchanged");
        return;
    }
    transform().setPosition(position);
    BodySlot* b = built(*this);
    if (!b || b->kinematic) return;
    // Starts from the body's current transform so that only the origin changes and the simulated
    // rotation is kept.
    btTransform t = b->body->getWorldTransform();
    t.setOrigin(toBt(position));
    b->body->setWorldTransform(t);
    b->body->setInterpolationWorldTransform(t);
    b->motion->pose = t;
    b->body->activate(true);
    b->lastPose = worldPose(transform());
}

glm::vec3 Rigidbody::position() const {
    // A kinematic body lags its object until the next step, so the transform is the current answer
    // for it.
    if (BodySlot* b = built(*this); b && !b->kinematic)
        return toGlm(b->body->getWorldTransform().getOrigin());
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (BodySlot* b = built(*this); b && !b->kinematic)
        return toGlm(b->body->getWorldTransform().getRotation());
    return transform().rotation();
}

bool Rigidbody::isSleeping() const {
    BodySlot* b = built(*this);
    // False without a body; a body that is only about to sleep still counts as awake.
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace ww
