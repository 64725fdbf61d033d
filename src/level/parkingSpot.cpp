/*
 * Ends the test drive when the car enters the spot. The entry starts the stopTheCar routine and
 * reports to LevelHandler::taskCompleted without waiting for it, so the level moves on while the
 * car still rolls for half a second.
 */
#include "level/parkingSpot.h"

#include "level/LevelHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

std::span<const ww::SceneRef> parkingSpot::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&parkingSpot::levelHandlerScript>("levelHandlerScript"),
        ww::sceneRef<&parkingSpot::car>("car"),
    };
    return refs;
}

// Makes the spot usable again each time it is shown, since a finished parking leaves the flag set.
void parkingSpot::onEnable() { parking_ = false; }

void parkingSpot::onTriggerEnter(ww::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (parking_) return;
    parking_ = true;
    startRoutine(stopTheCar(ww::Ref<ww::Collider>(other)));
    if (levelHandlerScript) levelHandlerScript->taskCompleted();
}

ww::Routine parkingSpot::stopTheCar(ww::Ref<ww::Collider> other) {
    co_await ww::waitSeconds(0.5);
    // The collider is tested again because it may have gone during the wait. Without a body the
    // error is logged, yet the driver's input is still cut and the spot still hides.
    ww::Transform* parent = other ? other->transform().parent() : nullptr;
    ww::Transform* holder = parent ? parent->parent() : nullptr;
    if (auto* body = holder ? holder->object().getComponent<ww::Rigidbody>() : nullptr)
        body->setKinematic(true);
    else
        ww::Log::error("parkingSpot on '", object().name(),
                       "': no rigid body two levels above the car's collider; the car is not frozen");
    if (car) car->driverInput = false;
    object().setActive(false);
}
