#pragma once
// The physics world of an engine: `engine.service<PhysicsWorld>()`.
//
// Rigid bodies and colliders register themselves while they run; game code
// rarely needs this class beyond Physics::raycast. Each fixed step of the
// frame (after every component's everyPhysicsStep) it:
//   1. takes up colliders and bodies enabled since the last step, and
//      follows what the game moved: a static collider or trigger whose
//      transform moved is moved; a dynamic body whose object's world pose is
//      no longer the one physics wrote is teleported there; a kinematic body
//      moves to its object's pose;
//   2. steps the simulation once by the fixed step (gravity (0, -9.81, 0));
//   3. writes the dynamic bodies' poses back to their objects (world pose,
//      right under any parent);
//   4. reports trigger enters and exits (see Collider.h), exits first. A
//      handler may activate, deactivate, create or destroy anything; the
//      reports still due after it that concern a collider that stopped
//      running are dropped.

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>

namespace ww {

class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One step of `dt` seconds (the engine passes Time::kFixedStep). A step
    // that is not a positive finite number is refused with a log line; more
    // than 0.1 s is cut to 0.1 s.
    void physicsStep(double dt) override;

    // See Physics::raycast. Sees the poses of the last step and everything
    // enabled since.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit* hit = nullptr, const Collider* ignore = nullptr);

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // What is in the simulation now (pending additions taken up first):
    // rigid bodies, and collision objects of their own (static colliders
    // and triggers). For tools and tests.
    std::size_t bodyCount();
    std::size_t standaloneColliderCount();

    struct Impl;  // the Bullet side, platform-internal (PhysicsInternal.h)
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ww
