#pragma once
// A raycast vehicle on a running Rigidbody: wheels that are suspension rays,
// not colliders, simulated with the body while it is dynamic. The physics
// side of the vehicle kit, with Bullet kept behind it.
//
// Its wheel rays pass through what every query passes through (see
// Physics::raycast): triggers, so a flat checkpoint pad never lifts a wheel
// off the road, and the car's own body, which the rays start inside of.
// Raycast wheels are not collision objects: a trigger never sees them, only
// the chassis.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>

namespace ww {

class PhysicsWorld;
class Rigidbody;

class RaycastVehicle {
public:
    static constexpr int kWheels = 4;

    // Where a wheel hangs, fixed while the vehicle lives (the body's frame).
    struct Mount {
        glm::vec3 connection{0.0f};
        float restLength = 0.35f;  // m, connection point to wheel centre at rest
        float radius = 0.38f;      // m
        bool front = false;        // steers
    };
    // A wheel's set-up and what drives it, given every physics step.
    struct Wheel {
        glm::vec3 connection{0.0f};
        float radius = 0.38f;
        float restLength = 0.35f;
        float stiffness = 25.0f;  // per unit of chassis mass
        float compression = 4.4f;
        float relaxation = 2.3f;
        float maxSuspensionForce = 30000.0f;  // N
        float frictionSlip = 2.5f;
        float rollInfluence = 0.1f;
        float steering = 0.0f;      // radians, positive turns right
        float engineForce = 0.0f;   // N, negative backwards
        float brakeImpulse = 0.0f;  // N s: the most impulse the wheel may take this step
    };

    // A vehicle on `body`'s simulated body, which stays awake while it
    // drives; null while the body does not run.
    static std::unique_ptr<RaycastVehicle> build(PhysicsWorld& world, Rigidbody& body,
                                                 const std::array<Mount, kWheels>& mounts);
    // Leaves the world if still in it (and the world is still there).
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Whether `body`'s simulated body now is the one this vehicle was built
    // on; false once the body was rebuilt (deactivated and activated again).
    bool ridesOn(const Rigidbody& body) const;
    // Takes the vehicle out of the world; `body`, when it is the one the
    // vehicle rode on, may fall asleep again.
    void leave(Rigidbody* body);

    void setWheel(int i, const Wheel& wheel);
    // Whether wheel i touched the ground in the last physics step (posing a
    // wheel does not change it); false before the first step.
    bool wheelOnGround(int i) const;
    // Wheel i's world pose as simulated now (its local x axis the axle).
    void wheelPose(int i, glm::vec3& position, glm::quat& rotation);

private:
    struct Impl;
    explicit RaycastVehicle(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ww
