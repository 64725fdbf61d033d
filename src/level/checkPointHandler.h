#pragma once
// One checkpoint of the test-drive course, on the object that carries the
// checkpoint's trigger volume. That object is a child of the checkpoint
// object, which is child `currentNumber` of the course's top-level object:
//
//   CheckPoints            top level, shown when the drive begins
//   └ k  checkpoint k      hidden once passed
//        └ trigger         trigger volume + this component
//
// Only the drivable car (collider tagged "Player") counts, and only in
// course order (MyGameConstants::checkPointsPassed is the number of the
// checkpoint due next). The scene shows checkpoints 0 and 1 at the start;
// each one passed reveals the one two places on, and the last reveals the
// parking spot.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace ww {
class SceneObject;
}

class soundManagerGamePlay;
class uiHandler;

class checkPointHandler : public ww::Component {
public:
    std::int32_t totalCheckPoints = 0;     // the same on every checkpoint of the course
    ww::Ref<ww::SceneObject> ParkingSpot;  // inactive until the last checkpoint is passed
    ww::Ref<soundManagerGamePlay> soundHandler;
    std::int32_t currentNumber = 0;  // 0 .. totalCheckPoints - 1, in course order
    ww::Ref<uiHandler> uiHandlerScript;

    std::span<const ww::SceneRef> references() const override;

protected:
    void onTriggerEnter(ww::Collider& other) override;

private:
    // The course object: the top-level ancestor of this trigger.
    ww::SceneObject& course() const;
};
