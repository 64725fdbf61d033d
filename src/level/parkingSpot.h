#pragma once
// The end of the test drive, on the parking spot's trigger volume. When the
// drivable car (collider tagged "Player") drives in, the task is reported
// complete at once; half a second later the car is frozen where it stands
// (its rigid body made kinematic, the driver's controls ignored) and the
// spot hides itself.
//
// The car's collider sits two levels below the object with its rigid body
// (car -> chassis -> collider); stopTheCar relies on that.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ww {
class Collider;
class VehicleController;
}  // namespace ww

class LevelHandler;

class parkingSpot : public ww::Component {
public:
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<ww::VehicleController> car;

    // After 0.5 s of game time: the rigid body on the collider's
    // grandparent becomes kinematic, car->driverInput goes false and the
    // spot deactivates itself.
    ww::Routine stopTheCar(ww::Ref<ww::Collider> other);

    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;
    void onTriggerEnter(ww::Collider& other) override;

private:
    // Set by the entry that parks the car, until the spot hides: a second
    // entry in that half second (the car rocking back out and in) must not
    // report the task a second time.
    bool parking_ = false;
};
