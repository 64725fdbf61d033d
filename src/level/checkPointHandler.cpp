#include "level/checkPointHandler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "state/MyGameConstants.h"
#include "ui/soundManagerGamePlay.h"
#include "ui/uiHandler.h"

void checkPointHandler::onTriggerEnter(ww::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (currentNumber != MyGameConstants::checkPointsPassed) {
        // Out of order: the checkpoint stays where it is for a later pass.
        if (uiHandlerScript)
            uiHandlerScript->showCheckBar();
        else
            ww::Log::error("checkPointHandler on '", object().name(), "': uiHandlerScript is not set in the scene");
        return;
    }

    if (soundHandler)
        soundHandler->playCheckPointClear();
    else
        ww::Log::warn("checkPointHandler on '", object().name(), "': soundHandler is not set; no checkpoint cue");
    const std::int32_t passed = ++MyGameConstants::checkPointsPassed;

    if (passed == totalCheckPoints) {
        if (ParkingSpot)
            ParkingSpot->setActive(true);
        else
            ww::Log::error("checkPointHandler on '", object().name(), "': ParkingSpot is not set in the scene");
    } else if (passed != totalCheckPoints - 1) {
        // Checkpoint `passed` is already showing; the one after it comes up.
        if (ww::SceneObject* next = course().child(static_cast<std::size_t>(passed) + 1))
            next->setActive(true);
        else
            ww::Log::error("checkPointHandler on '", object().name(), "': the course has no checkpoint ",
                           passed + 1, " to show (", totalCheckPoints, " expected)");
    }

    if (ww::SceneObject* checkpoint = object().parentObject())
        checkpoint->setActive(false);
    else
        ww::Log::error("checkPointHandler on '", object().name(),
                       "': the trigger has no checkpoint object above it to hide");
}

ww::SceneObject& checkPointHandler::course() const {
    ww::SceneObject* top = &object();
    while (ww::SceneObject* up = top->parentObject()) top = up;
    return *top;
}
