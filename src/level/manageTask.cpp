/*
 * Decides what happens when the mechanic steps into a task marker. Drive mode is checked first and
 * hands over to LevelHandler::AllowTestDrive. Otherwise the tool in hand is compared with the
 * current task, both read from MyGameConstants: a match moves the mechanic into place and starts
 * repairing mode, anything else shows a hint that a delayed hideBar removes.
 */
#include "level/manageTask.h"

#include "level/LevelHandler.h"
#include "level/TaskCode.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "state/MyGameConstants.h"

std::span<const ww::Operation> manageTask::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&manageTask::hideBar>("hideBar"),
    };
    return ops;
}

std::span<const ww::SceneRef> manageTask::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&manageTask::levelHandlerScript>("levelHandlerScript"),
    };
    return refs;
}

void manageTask::beforeFirstFrame() {
    // Looked up once and kept, so LevelHandler::myPlayer must be set by now; a later change of
    // mechanic would not be followed here.
    ww::SceneObject* player = levelHandlerScript ? levelHandlerScript->myPlayer.get() : nullptr;
    playerController = player ? player->getComponent<PlayerControl>() : nullptr;
}

void manageTask::onTriggerEnter(ww::Collider& other) {
    if (!other.object().compareTag("MyPlayer")) return;
    if (!levelHandlerScript) return;  // reported at creation
    if (levelHandlerScript->ISDriveModeOn) {
        levelHandlerScript->AllowTestDrive();
        if (pointShelf) pointShelf->setActive(false);
        return;
    }
    toolInHand = MyGameConstants::toolInHand;
    currentTask = MyGameConstants::currentTask;
    // Tool and job share numbers, so 3 in hand fits task 3. The test against none matters when
    // both are 0: equality alone would start a repair with empty hands.
    if (toolInHand != taskNumber(TaskCode::none) && toolInHand == currentTask) {
        if (!playerController) {
            ww::Log::error("manageTask on '", object().name(), "': the mechanic has no PlayerControl");
            return;
        }
        playerController->hideJoyStick();
        levelHandlerScript->rePosition = true;
        levelHandlerScript->rePositionToRepair();
        playerController->goInRepairingMode();
        // Hidden only after the repair has started, so the marker cannot trigger again while the
        // mechanic works on it.
        object().setActive(false);
        return;
    }
    if (alertText)
        alertText->setText(toolInHand != taskNumber(TaskCode::none) ? kWrongToolHint : kNoToolHint);
    if (hintBar) hintBar->setActive(true);
    invokeLater("hideBar", 4.0);
}

void manageTask::hideBar() {
    if (hintBar) hintBar->setActive(false);
}
