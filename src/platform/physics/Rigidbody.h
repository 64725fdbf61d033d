#pragma once
// A rigid body: makes its object move by physics. Its colliders are those on
// its own object and on child objects that have no Rigidbody of their own
// (see Collider.h); a body without colliders still falls but touches nothing.
//
// Dynamic (the default): gravity, forces and contacts move it; after every
// physics step its object's world pose is set from the simulation. When the
// game moves the object itself (sets its transform), the body is teleported
// there at the start of the next step, keeping its velocity.
// Kinematic: physics no longer moves it; it follows its object's transform,
// pushing dynamic bodies out of its way, and enters triggers.
//
// The body's frame is its object's world pose: the centre of mass is the
// object's origin. Units: metres, seconds, kilograms, newtons.
// Fields may be changed at any time; they reach the simulation at the next
// physics step. The calls below act at once. A body that stops running
// (disabled, object deactivated) leaves the simulation; running again it
// starts at rest from its object's pose.

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ww {

namespace physics_detail {
struct BodySlot;
struct Access;
}  // namespace physics_detail

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // A copy (instantiate) carries the fields and the kinematic flag, and
    // gets a body of its own once it runs; its velocity starts at zero.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;  // kg, > 0; a bad value is logged once and 1 kg is used
    bool useGravity = true;
    // Fraction of the velocity lost per second, 0 .. 1.
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    // Contact friction, 0 .. 1 (Bullet's default 0.5). A walking character
    // that is moved by setting its velocity wants 0: it slides along what it
    // brushes instead of sticking to it.
    float friction = 0.5f;
    // Locked rotation axes (world axes): a locked axis never turns by contact
    // or torque; moveRotation still turns the body.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    void setFreezeRotation(bool all) { freezeRotationX = freezeRotationY = freezeRotationZ = all; }
    bool freezeRotation() const { return freezeRotationX && freezeRotationY && freezeRotationZ; }

    bool isKinematic() const { return kinematic_; }
    // Switches between dynamic and kinematic at once; a body made kinematic
    // stops where it is, one made dynamic falls from where it is.
    void setKinematic(bool kinematic);

    // Linear velocity in m/s, world space. Setting it on a kinematic body
    // has no effect.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // Angular velocity in rad/s about the world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);

    // A continuous force in newtons (world space) acting through the centre
    // of mass during the next physics step; calls before a step add up.
    // Ignored for kinematic bodies.
    void addForce(const glm::vec3& force);

    // Turns the body to `rotation` (world) through the physics engine.
    // Dynamic: at once, keeping its position and velocity. Kinematic: the
    // object turns now and the body follows at the next step, pushing what
    // it sweeps through.
    void moveRotation(const glm::quat& rotation);
    // As moveRotation, for the position.
    void movePosition(const glm::vec3& position);

    // The body's world pose as physics has it (the object's while not running).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Whether the simulation has put the body to rest (it wakes on contact,
    // force, velocity or teleport).
    bool isSleeping() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend struct physics_detail::Access;

    bool kinematic_ = false;
    // Values waiting for the Bullet body (set before the body exists).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    physics_detail::BodySlot* slot_ = nullptr;  // owned by the physics world
};

}  // namespace ww
