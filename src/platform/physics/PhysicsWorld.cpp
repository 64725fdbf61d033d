/*
 * Runs the fixed physics step and the life of the Bullet world behind the public class, whose
 * methods forward to Impl or work on its lists. A step pulls the game's changes in, simulates
 * once, writes poses back and then reports triggers, in that order, so trigger handlers see
 * objects at their new poses. Counting resolves pending additions first.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace ww {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders sleep; their boxes are refreshed when the game moves them.
    world.setForceUpdateAllAabbs(false);
    // Poses handed to motion states are those of the step just taken.
    world.setLatencyMotionStateInterpolation(false);
}

PhysicsWorld::Impl::~Impl() {
    // Components normally left before the engine drops its services; take
    // out whatever is left so the Bullet world never points at freed objects.
    for (auto& b : bodies) {
        takeOutOfWorld(*b);
        // Clears the component's link to its slot, which is about to be freed; a component that
        // outlives the world would otherwise keep a dangling pointer.
        if (b->rigidbody) Access::slot(*b->rigidbody) = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        if (c->collider) Access::slot(*c->collider) = nullptr;
    }
}

void PhysicsWorld::Impl::step(double dt) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(dt > 0.0) || !std::isfinite(dt)) {
        Log::error("Physics: a step of ", dt, " s refused");
        return;
    }
    if (dt > 0.1) {
        Log::warn("Physics: a step of ", dt, " s cut to 0.1 s");
        dt = 0.1;
    }
    syncBeforeStep();
    updateActions();
    const auto h = static_cast<btScalar>(dt);
    // With the fixed step equal to the time passed, Bullet takes one substep of exactly h and
    // carries no remainder over.
    world.stepSimulation(h, 1, h);
    writeBack();
    collectTriggerEvents();
}

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(double dt) { impl_->step(dt); }

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, const Collider* ignore) {
    return impl_->raycast(origin, direction, maxDistance, hit, ignore);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        Log::error("Physics: gravity must be finite; it stays as it was");
        return;
    }
    impl_->world.setGravity(toBt(gravity));
    // Bullet's own setGravity skips sleeping bodies, so each built body is set here and woken; one
    // asleep on the floor would otherwise stay put when gravity turns upward.
    for (auto& b : impl_->bodies) {
        if (!b->body) continue;
        if (b->useGravity) b->body->setGravity(toBt(gravity));
        b->body->activate(true);
    }
}

std::size_t PhysicsWorld::bodyCount() {
    impl_->resolve();
    return static_cast<std::size_t>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->inWorld; }));
}

std::size_t PhysicsWorld::standaloneColliderCount() {
    impl_->resolve();
    return static_cast<std::size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                                  [](const auto& c) { return c->object != nullptr; }));
}

}  // namespace ww
