/*
 * Advances the test drive when the car enters the checkpoint that is due. All checkpoints share
 * the counter in MyGameConstants::checkPointsPassed, and each compares its own currentNumber with
 * it. A match raises the counter, reveals what comes later on the course and hides this
 * checkpoint; a mismatch only shows the check bar.
 */
#include "level/checkPointHandler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/physics/Collider.h"
#include "state/MyGameConstants.h"
#include "ui/soundManagerGamePlay.h"
#include "ui/uiHandler.h"

std::span<const ww::SceneRef> checkPointHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&checkPointHandler::ParkingSpot>("ParkingSpot"),
        ww::sceneRef<&checkPointHandler::soundHandler>("soundHandler"),
        ww::sceneRef<&checkPointHandler::uiHandlerScript>("uiHandlerScript"),
    };
    return refs;
}

void checkPointHandler::onTriggerEnter(ww::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (currentNumber != MyGameConstants::checkPointsPassed) {
        // Out of order: the checkpoint stays where it is for a later pass.
        if (uiHandlerScript) uiHandlerScript->showCheckBar();
        return;
    }

    if (soundHandler) soundHandler->playCheckPointClear();
    const std::int32_t passed = ++MyGameConstants::checkPointsPassed;

    // With 5 checkpoints, passed = 1 reveals child 2 and passed = 3 reveals child 4. At passed = 4
    // the last checkpoint is already showing, so nothing is revealed, and passed = 5 brings up the
    // parking spot.
    if (passed == totalCheckPoints) {
        ww::setActiveIfSet(ParkingSpot, true);
    } else if (passed != totalCheckPoints - 1) {
        // Checkpoint `passed` is already showing; the one after it comes up.
        if (ww::SceneObject* next = course().child(static_cast<std::size_t>(passed) + 1))
            next->setActive(true);
        else
            ww::Log::error("checkPointHandler on '", object().name(), "': the course has no checkpoint ",
                           passed + 1, " to show (", totalCheckPoints, " expected)");
    }

    // The trigger is a child of this object, so hiding the parent also takes the trigger out of
    // play.
    if (ww::SceneObject* checkpoint = object().parentObject())
        checkpoint->setActive(false);
    else
        ww::Log::error("checkPointHandler on '", object().name(),
                       "': the trigger has no checkpoint object above it to hide");
}

ww::SceneObject& checkPointHandler::course() const {
    // Climbs until no parent is left, so the course must stay a root object: under another parent,
    // child indices would be looked up in the wrong place.
    ww::SceneObject* top = &object();
    while (ww::SceneObject* up = top->parentObject()) top = up;
    return *top;
}
