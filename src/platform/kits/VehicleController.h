#pragma once
// The drivable car of the vehicle kit: a raycast vehicle (four wheels that
// are suspension rays, not colliders) on the Rigidbody of its own object.
//
// Set-up: the car's root object carries a Rigidbody (about 1200 kg) and this
// component; the chassis colliders may sit on the root or on its children.
// The car's frame is the root's: +z forward, +y up, +x right. Wheel
// connection points are in that frame, front pair first. It starts driving
// the first physics step its object is active, also when activated mid-level.
//
// Controls, read every physics step while the component runs and
// `driverInput` is set (any source; the strongest wins):
//   accelerate  Up / W, gamepad right trigger, touch "accelerate"
//   brake       Down / S, gamepad left trigger, touch "brake"; once the car
//               is (nearly) stopped the same control reverses
//   neither     the engine brakes the car gently to a stop (engineBrakeForce)
//   steer       Left / A and Right / D, gamepad left stick x, touch "left" / "right"
// With `driverInput` false every control is ignored and the car brakes to a
// stop. Accelerating while rolling backwards brakes first, too.
// While the Rigidbody is kinematic the vehicle is not simulated.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>

namespace ww {

class VehicleController : public Component {
public:
    VehicleController();
    // A copy (instantiate) carries the tuning and builds a vehicle of its own.
    VehicleController(const VehicleController& other);
    ~VehicleController() override;

    bool driverInput = true;

    // Drive (rear wheels) and brakes (all wheels).
    float maxEngineForce = 2500.0f;    // N per rear wheel at full throttle
    float maxReverseForce = 1200.0f;   // N per rear wheel in reverse
    float maxBrake = 2000.0f;          // N per wheel at full brake
    float rollingBrakeForce = 120.0f;  // N per wheel while coasting
    // Added to it while no pedal is pressed, as an engine drags a car whose
    // throttle is let go, more the faster it turns: for 1200 kg with the
    // rolling drag about 3 m/s2 plus 0.2 per m/s of speed, so a car let go
    // at 25 km/h stops in under two car lengths and at 45 km/h in about four,
    // where it used to roll on for hundreds of metres. Never more than
    // maxBrake; 0 and 0 let the car coast.
    float engineBrakeForce = 780.0f;  // N per wheel
    float engineBrakePerMps = 60.0f;  // N per wheel for each m/s of speed
    float maxSpeedKmh = 90.0f;        // no drive beyond this, forward
    float maxReverseKmh = 20.0f;      // nor beyond this, backwards
    // Steering of the front wheels.
    float maxSteer = 0.5f;    // radians at full lock; positive turns right
    float steerSpeed = 2.5f;  // radians per second toward the wanted angle

    // Wheels and suspension.
    float wheelRadius = 0.38f;            // m
    float suspensionRestLength = 0.35f;   // m, connection point to wheel centre at rest
    float suspensionStiffness = 25.0f;    // per unit of chassis mass
    float suspensionCompression = 4.4f;   // damping while compressing
    float suspensionRelaxation = 2.3f;    // damping while extending
    float maxSuspensionForce = 30000.0f;  // N per wheel
    float frictionSlip = 2.5f;            // tyre grip
    float rollInfluence = 0.1f;           // 0: no body roll from cornering
    // Connection points in the car's frame: front left, front right, rear left, rear right.
    std::array<glm::vec3, 4> wheelPositions{
        {{-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}}};
    // Optional wheel models, in the order above, posed every frame from the
    // simulated wheels (their local x axis is the axle).
    std::array<Ref<Transform>, 4> wheelVisuals;

    // Signed speed along the car's forward axis, km/h (negative backwards).
    float speedKmh() const;
    // Whether wheel i (0..3) touches the ground, as the last physics step found
    // it (posing the wheel models does not change it); false before the first step.
    bool wheelOnGround(int i) const;
    int wheelsOnGround() const;
    // The front wheels' steering angle now, radians.
    float steering() const;
    // Puts the car at `position` (its root's origin) turned by `rotation`,
    // standing still with the wheels straight: a reset after leaving the road.
    void placeAt(const glm::vec3& position, const glm::quat& rotation);

protected:
    void onDisable() override;
    void everyPhysicsStep() override;
    void everyFrame() override;

private:
    struct Impl;
    bool ensureVehicle();
    void dropVehicle();

    std::unique_ptr<Impl> impl_;
    bool loggedMissingBody_ = false;
};

}  // namespace ww
