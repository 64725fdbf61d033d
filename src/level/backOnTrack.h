#pragma once
// "Back on track" for the test drive, on the button of that name: a press
// puts the car back at the last checkpoint passed (or at its start, before
// the first), standing still and facing the checkpoint due next (or the
// parking spot after the last), `delaySeconds` later. It does nothing on its
// own: the car drives as it always does until the player asks.
//
// Presses while a reset is on its way are ignored. The course is the
// top-level object of the checkpoints (child k = checkpoint k, as
// checkPointHandler has it); MyGameConstants::checkPointsPassed says how far
// the car got.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/glm.hpp>

#include <span>

namespace ww {
class SceneObject;
class VehicleController;
}  // namespace ww

class backOnTrack : public ww::Component {
public:
    ww::Ref<ww::VehicleController> car;
    ww::Ref<ww::SceneObject> checkPoints;
    ww::Ref<ww::SceneObject> ParkingSpot;
    ww::Ref<ww::Transform> carStart;  // where the drive begins
    float delaySeconds = 1.0f;        // game seconds from the press to the reset
    float dropHeight = 0.1f;          // metres above the ground the car is set down

    // Bound to the button's click; asks for the reset.
    void backOnTrackClicked();
    // The reset itself, reached by a delayed call.
    void putBackOnTrack();
    // Whether a reset is on its way.
    bool pending() const { return pending_; }

    std::span<const ww::Operation> operations() const override;

private:
    bool placeFor(int passed, glm::vec3& at, glm::vec3& toward) const;
    bool pending_ = false;
};
