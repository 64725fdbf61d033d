/*
 * Runs one garage level from set-up to the level-complete dialog. Creation picks the mechanic,
 * shows the level's object and car, and starts the first task; after that each accepted
 * taskCompleted call ticks a row and either starts the next task or ends the level. completedTasks
 * ties this together, being both the number of finished tasks and the index of the current one.
 * Starting a task draws a spot, remembers its index and puts a marker there, and later steps use
 * that index to place the mechanic or to choose the side of the car to change. The last part
 * passes tool buttons on to the chosen mechanic.
 */
#include "level/LevelHandler.h"

#include "level/LevelModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/prefs/PreferenceBatch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerControl.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/uiHandler.h"

namespace {

// Side picked by the alternating spawns: -1 none yet (random), 0 takes the
// other side 1, anything else takes 0.
int alternateSide(int lastSide, int sides) {
    // With two sides, a first draw of 1 is followed by 0, then 1, then 0, so the same side does
    // not come up twice running.
    if (lastSide == -1) return ww::Random::range(0, sides);
    return lastSide == 0 ? 1 : 0;
}

}  // namespace

// Pairs member functions with the names they are published under. The names are separate strings,
// so renaming a function leaves its published name as it was. The array is static, which keeps the
// returned span valid after the call.
std::span<const ww::Operation> LevelHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&LevelHandler::setTexture>("setTexture"),
        ww::op<&LevelHandler::taskHandler>("taskHandler"),
        ww::op<&LevelHandler::spawnWheelPosition>("spawnWheelPosition"),
        ww::op<&LevelHandler::spawnPaintPosition>("spawnPaintPosition"),
        ww::op<&LevelHandler::spawnDentingPosition>("spawnDentingPosition"),
        ww::op<&LevelHandler::spawnStickeringPosition>("spawnStickeringPosition"),
        ww::op<&LevelHandler::spawnEngineReapiringPosition>("spawnEngineReapiringPosition"),
        ww::op<&LevelHandler::spawnLightRepairingPosition>("spawnLightRepairingPosition"),
        ww::op<&LevelHandler::spawnDrivingPosition>("spawnDrivingPosition"),
        ww::op<&LevelHandler::rePositionToRepair>("rePositionToRepair"),
        ww::op<&LevelHandler::removeDent>("removeDent"),
        ww::op<&LevelHandler::showSticker>("showSticker"),
        ww::op<&LevelHandler::showLight>("showLight"),
        ww::op<&LevelHandler::taskCompleted>("taskCompleted"),
        ww::op<&LevelHandler::AllowTestDrive>("AllowTestDrive"),
        ww::op<&LevelHandler::wheelRepairingButtonDown>("wheelRepairingButtonDown"),
        ww::op<&LevelHandler::wheelRepairingButtonUp>("wheelRepairingButtonUp"),
        ww::op<&LevelHandler::hammerusebuttondown>("hammerusebuttondown"),
        ww::op<&LevelHandler::hammerusebuttonup>("hammerusebuttonup"),
        ww::op<&LevelHandler::lightrepairingbuttondown>("lightrepairingbuttondown"),
        ww::op<&LevelHandler::lightrepairingbuttonup>("lightrepairingbuttonup"),
        ww::op<&LevelHandler::enginerepairingbuttondown>("enginerepairingbuttondown"),
        ww::op<&LevelHandler::enginerepairingbuttonup>("enginerepairingbuttonup"),
        ww::op<&LevelHandler::stickeringrepairingbuttondown>("stickeringrepairingbuttondown"),
        ww::op<&LevelHandler::stickeringrepairingbuttonup>("stickeringrepairingbuttonup"),
        ww::op<&LevelHandler::paintingbuttondown>("paintingbuttondown"),
        ww::op<&LevelHandler::paintingbuttonup>("paintingbuttonup"),
    };
    return ops;
}

// Does for fields what operations does for functions; this array too must be static, because the
// span merely points at it.
std::span<const ww::SceneRef> LevelHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&LevelHandler::wheelPositions>("wheelPositions"),
        ww::sceneRef<&LevelHandler::paintPositions>("paintPositions"),
        ww::sceneRef<&LevelHandler::dentingPositions>("dentingPositions"),
        ww::sceneRef<&LevelHandler::stickeringPositions>("stickeringPositions"),
        ww::sceneRef<&LevelHandler::engineRepairingPositions>("engineRepairingPositions"),
        ww::sceneRef<&LevelHandler::lightRepairingPositions>("lightRepairingPositions"),
        ww::sceneRef<&LevelHandler::drivingPosition>("drivingPosition"),
        ww::sceneRef<&LevelHandler::position>("position"),
        ww::sceneRef<&LevelHandler::myPlayerMale>("myPlayerMale"),
        ww::sceneRef<&LevelHandler::myPlayerFemale>("myPlayerFemale"),
        ww::sceneRef<&LevelHandler::mainCam>("mainCam"),
        ww::sceneRef<&LevelHandler::uiHandlerScript>("uiHandlerScript"),
        ww::sceneRef<&LevelHandler::carMaterial>("carMaterial"),
        ww::sceneRef<&LevelHandler::Cars>("Cars"),
        ww::sceneRef<&LevelHandler::pointShelf>("pointShelf"),
        ww::sceneRef<&LevelHandler::controls1>("controls1"),
        ww::sceneRef<&LevelHandler::controls2>("controls2"),
        ww::sceneRef<&LevelHandler::checkPoints>("checkPoints"),
        ww::sceneRef<&LevelHandler::carBodies>("carBodies"),
        ww::sceneRef<&LevelHandler::driveCar>("driveCar"),
        ww::sceneRef<&LevelHandler::driveCam>("driveCam"),
    };
    return refs;
}

// --- Set-up -------------------------------------------------------------------

void LevelHandler::onCreate() {
    // Set ahead of the early returns below, so it holds even when the level does not start.
    LH = this;

    // Any non-zero choice plays the female mechanic, not only 1.
    const bool female = ww::Prefs::getInt("CharaterSelect", 0) != 0;
    // The rest of the class works through myPlayer and does not ask again which mechanic was
    // chosen.
    myPlayer = female ? myPlayerFemale : myPlayerMale;
    if (!myPlayer) return;  // reported at creation: without a mechanic the level does not start
    if (auto* control = myPlayer->getComponent<PlayerControl>()) {
        if (female)
            control->SetTexturefemale();
        else
            control->SetTexture();
    } else {
        ww::Log::error("LevelHandler: the mechanic '", myPlayer->name(), "' has no PlayerControl");
    }
    if (auto* orbit = mainCam ? mainCam->getComponent<ww::OrbitCamera>() : nullptr)
        orbit->target = &myPlayer->transform();
    else
        ww::Log::error("LevelHandler: mainCam has no OrbitCamera to follow the mechanic");
    myPlayer->setActive(true);

    // These values live outside this object, so what the previous level left in them has to be
    // cleared before a task starts.
    MyGameConstants::checkPointsPassed = 0;
    MyGameConstants::toolInHand = 0;
    // A scene left during a pick-up (paused, then Restart or Home) never got
    // the clip's closing event; the new mechanic would stay pinned to the shelf.
    MyGameConstants::isPickingUp = false;
    // -1 tells alternateSide that no side has been used yet, so the first sticker side of a level
    // is random.
    stickeringDirection = -1;
    completedTasks = 0;
    currentLevel = MyGameConstants::currentLevel;
    // Needs currentLevel, which is set just above, and switches on the level object whose model is
    // read next.
    setLevel();

    // Children of this object are ordered by level number. The sign is tested first because -1
    // cast to size_t would become a huge index.
    ww::SceneObject* levelObject =
        currentLevel >= 0 ? object().child(static_cast<std::size_t>(currentLevel)) : nullptr;
    currentLevelModel = levelObject ? levelObject->getComponent<LevelModel>() : nullptr;
    // An empty list is refused as well: with no tasks there is nothing to start, and taskCompleted
    // could not reach the end of the level by counting.
    if (!currentLevelModel || currentLevelModel->tasksFlow.empty()) {
        ww::Log::error("LevelHandler: level ", currentLevel,
                       " has no level object with a task list; the level is not started");
        return;
    }
    totalTasks = static_cast<std::int32_t>(currentLevelModel->tasksFlow.size());
    taskFlowArr = currentLevelModel->tasksFlow;
    if (uiHandlerScript) uiHandlerScript->showCheckBox(totalTasks);

    objText = currentLevelModel->objText;
    // The model counts cars from 1 and the child lists count from 0, so car 1 becomes index 0. The
    // rest of this class uses the index.
    carNumber = currentLevelModel->carNumber - 1;
    isDamaged = currentLevelModel->isDamaged;
    isTestDrive = currentLevelModel->isTestDrive;
    requiresPainting = currentLevelModel->requiresPaint;
    // Reads the car number and the flags assigned above, so it has to follow them. taskHandler
    // comes last because it may go straight on to place a marker for this level.
    setCar();
    taskHandler();
}

// Switches on the child that matches currentLevel and switches the others off. A number outside 0
// to totalLevels - 1 leaves them all off.
void LevelHandler::setLevel() {
    for (int i = 0; i < totalLevels; ++i)
        if (ww::SceneObject* level = object().child(static_cast<std::size_t>(i)))
            level->setActive(i == currentLevel);
}

// Chooses the starting look. Condition 0 is the dented variant and 2 the one without dents, and
// the number doubles as a child index under the car. A damaged car gets the stained texture
// whatever requiresPainting says. The method only switches things on, so it counts on the other
// cars and variants being off already.
void LevelHandler::setCar() {
    if (isDamaged) {
        carCondition = 0;
        if (carMaterial) carMaterial->setMainTexture(stainedTexture);
    } else {
        carCondition = 2;
        if (carMaterial) carMaterial->setMainTexture(requiresPainting ? stainedTexture : coloredTexture);
    }
    if (ww::SceneObject* variant = carPart(static_cast<std::size_t>(carCondition))) variant->setActive(true);
    if (ww::SceneObject* shown = car()) shown->setActive(true);
}

// Null means there is no garage or the index is negative, which carPart passes on, so callers test
// the result instead of the number.
ww::SceneObject* LevelHandler::car() const {
    return Cars && carNumber >= 0 ? Cars->child(static_cast<std::size_t>(carNumber)) : nullptr;
}

// Children 0 to 2 of a car are its condition variants, 3 and 4 hold the stickers of the two sides,
// and 5 holds the lights.
ww::SceneObject* LevelHandler::carPart(std::size_t index) const {
    ww::SceneObject* garageCar = car();
    return garageCar ? garageCar->child(index) : nullptr;
}

// Puts the chosen paint on the garage car and on the matching body for the test drive, so the
// colour carries over. The choice is checked before anything is touched, so a bad number leaves
// the car as it was.
void LevelHandler::setTexture() {
    if (paintmatNumber < 0 || static_cast<std::size_t>(paintmatNumber) >= CarPaintMaterials.size() ||
        !CarPaintMaterials[static_cast<std::size_t>(paintmatNumber)]) {
        ww::Log::error("LevelHandler: paint ", paintmatNumber, " has no material in CarPaintMaterials (",
                       CarPaintMaterials.size(), " materials); the car keeps its look");
        return;
    }
    const ww::MaterialPtr& paint = CarPaintMaterials[static_cast<std::size_t>(paintmatNumber)];
    // A missing holder or part is skipped silently; a part that exists but cannot be drawn is
    // logged. The loop then goes on with the remaining parts.
    auto paintPart = [&](ww::SceneObject* holder, std::size_t part) {
        ww::SceneObject* piece = holder ? holder->child(part) : nullptr;
        auto* renderer = piece ? piece->getComponent<ww::MeshRenderer>() : nullptr;
        if (renderer)
            renderer->material = paint;
        else if (piece)
            ww::Log::error("LevelHandler: car part '", piece->name(), "' has no MeshRenderer");
    };
    auto paintVariants = [&](std::size_t part) {
        for (std::size_t c = 0; c < 3; ++c) paintPart(carPart(c), part);
    };
    // Every condition variant takes the paint, whichever is shown, so a later
    // dent change keeps the colour; car 1 has three more painted parts.
    paintVariants(2);
    // carNumber is the index from 0, so this is the car that the level model calls 2. It gets
    // seven parts in three variants, 21 in all, where other cars get four parts and 12.
    if (carNumber == 1)
        for (std::size_t part : {1u, 5u, 6u}) paintVariants(part);
    for (std::size_t part : {0u, 3u, 4u}) paintVariants(part);
    // By now the garage car is painted, so a missing body costs just the colour of the test-drive
    // car.
    if (carNumber < 0 || static_cast<std::size_t>(carNumber) >= carBodies.size() ||
        !carBodies[static_cast<std::size_t>(carNumber)]) {
        ww::Log::error("LevelHandler: carBodies has no body for car ", carNumber);
        return;
    }
    // The body has no condition variants, so its parts are direct children and are painted once.
    for (std::size_t part : {0u, 2u, 3u, 4u})
        paintPart(carBodies[static_cast<std::size_t>(carNumber)].get(), part);
}

// --- Task sequencing ------------------------------------------------------------

void LevelHandler::taskHandler() {
    if (!currentLevelModel || completedTasks < 0 ||
        static_cast<std::size_t>(completedTasks) >= currentLevelModel->tasksFlow.size()) {
        ww::Log::error("LevelHandler: no task ", completedTasks, " in level ", currentLevel);
        return;
    }
    currenTaskNumber = currentLevelModel->tasksFlow[static_cast<std::size_t>(completedTasks)];
    // Publishes the code as a plain number for code outside this class; it has to change together
    // with currenTaskNumber.
    MyGameConstants::currentTask = taskNumber(currenTaskNumber);
    switch (currenTaskNumber) {
        case TaskCode::wheelRepair:
            spawnWheelPosition();
            break;
        case TaskCode::painting:
            spawnPaintPosition();
            break;
        case TaskCode::denting:
            spawnDentingPosition();
            break;
        case TaskCode::stickering:
            spawnStickeringPosition();
            break;
        case TaskCode::engineRepair:
            spawnEngineReapiringPosition();
            break;
        case TaskCode::lightRepair:
            spawnLightRepairingPosition();
            break;
        case TaskCode::testDrive:
            // Marks the task as a drive as soon as it starts, while the mechanic is still on foot.
            // The switch to the car happens later, in AllowTestDrive.
            ISDriveModeOn = true;
            ww::setActiveIfSet(pointShelf, false);
            spawnDrivingPosition();
            break;
        default:  // none, or a number that names no job
            ww::Log::error("LevelHandler: level ", currentLevel, " task ", completedTasks, " has code ",
                           taskNumber(currenTaskNumber), ", which names no task");
            // Returns before the activation below, because newPosition may still be the marker of
            // the previous task.
            return;
    }
    // Null if placeMarker found no spot; the task is then current but has no marker.
    if (newPosition) newPosition->setActive(true);
}

// Must name the same container as the spawn method of each task, because currentPosition is an
// index into the container that the spawn method drew from.
ww::Transform* LevelHandler::containerFor(TaskCode taskCode) const {
    switch (taskCode) {
        case TaskCode::wheelRepair:
            return wheelPositions.get();
        case TaskCode::painting:
            return paintPositions.get();
        case TaskCode::denting:
            return dentingPositions.get();
        case TaskCode::stickering:
            return stickeringPositions.get();
        case TaskCode::engineRepair:
            return engineRepairingPositions.get();
        case TaskCode::lightRepair:
            return lightRepairingPositions.get();
        case TaskCode::testDrive:
            return drivingPosition.get();
        case TaskCode::none:
            break;
    }
    return nullptr;
}

// Copies the marker template to the chosen spot and leaves the copy in newPosition, where
// taskHandler switches it on and AllowTestDrive switches it off.
void LevelHandler::placeMarker(ww::Transform* container, int index) {
    // Cleared first, so that a failed placement does not make taskHandler switch on the previous
    // task's marker again.
    newPosition = nullptr;
    const ww::Transform* spot = container ? container->child(static_cast<std::size_t>(index)) : nullptr;
    if (!spot || !position) {
        // An unset template or container was reported at creation.
        if (container && position)
            ww::Log::error("LevelHandler: no marker placed for task code ", taskNumber(currenTaskNumber),
                           ": its position container has no such child");
        return;
    }
    ww::SceneObject& marker = engine().instantiate(*position);
    marker.transform().setPositionAndRotation(spot->localPosition(), spot->localRotation());
    newPosition = &marker;
}

namespace {
// Without a container the result is 0, which does no harm: placeMarker finds no spot in a null
// container and returns.
int randomChild(const ww::Transform* container) {
    return container ? ww::Random::range(0, static_cast<int>(container->childCount())) : 0;
}
}  // namespace

void LevelHandler::spawnWheelPosition() {
    // The index is kept in the field because rePositionToRepair later looks up the same spot with
    // it.
    currentPosition = randomChild(wheelPositions.get());
    placeMarker(wheelPositions.get(), currentPosition);
}

void LevelHandler::spawnPaintPosition() {
    currentPosition = randomChild(paintPositions.get());
    placeMarker(paintPositions.get(), currentPosition);
}

void LevelHandler::spawnDentingPosition() {
    currentPosition = randomChild(dentingPositions.get());
    placeMarker(dentingPositions.get(), currentPosition);
}

void LevelHandler::spawnStickeringPosition() {
    const int sides = stickeringPositions ? static_cast<int>(stickeringPositions->childCount()) : 0;
    // The one draw is stored twice: currentPosition locates the marker and the mechanic, while
    // stickeringDirection tells showSticker which side to change and alternateSide which side came
    // last.
    currentPosition = stickeringDirection = alternateSide(stickeringDirection, sides);
    placeMarker(stickeringPositions.get(), currentPosition);
}

void LevelHandler::spawnEngineReapiringPosition() {
    currentPosition = randomChild(engineRepairingPositions.get());
    placeMarker(engineRepairingPositions.get(), currentPosition);
}

void LevelHandler::spawnLightRepairingPosition() {
    const int sides = lightRepairingPositions ? static_cast<int>(lightRepairingPositions->childCount()) : 0;
    // Works like the sticker draw, but with a memory of its own, so light and sticker tasks do not
    // disturb each other's turns.
    currentPosition = lightDirection = alternateSide(lightDirection, sides);
    placeMarker(lightRepairingPositions.get(), currentPosition);
}

void LevelHandler::spawnDrivingPosition() {
    currentPosition = randomChild(drivingPosition.get());
    placeMarker(drivingPosition.get(), currentPosition);
}

// Puts the mechanic exactly on the spot drawn for the current task. Tasks that need no tool are
// left alone, and a missing spot or mechanic makes this do nothing.
void LevelHandler::rePositionToRepair() {
    if (!needsTool(currenTaskNumber)) return;
    const ww::Transform* container = containerFor(currenTaskNumber);
    const ww::Transform* spot =
        container ? container->child(static_cast<std::size_t>(currentPosition)) : nullptr;
    if (!spot || !myPlayer) return;
    myPlayer->transform().setPositionAndRotation(spot->localPosition(), spot->localRotation());
}

// Sets the pose anew in each frame while a flag is up, which undoes any movement in between. The
// pick-up comes second, so it wins if both flags are set.
void LevelHandler::everyFrame() {
    if (rePosition) rePositionToRepair();
    if (MyGameConstants::isPickingUp && pickingUpPosition && myPlayer)
        myPlayer->transform().setPositionAndRotation(pickingUpPosition->localPosition(),
                                                     pickingUpPosition->localRotation());
}

// --- The car's look ---------------------------------------------------------------

void LevelHandler::removeDent() {
    if (carCondition > 1) return;
    // The old variant has to be hidden before the increment, because carCondition is the index
    // that finds it.
    if (ww::SceneObject* shown = carPart(static_cast<std::size_t>(carCondition))) shown->setActive(false);
    ++carCondition;
    if (ww::SceneObject* next = carPart(static_cast<std::size_t>(carCondition))) next->setActive(true);
}

// Side 0 uses child 3 and any other side child 4. These are siblings of the condition variants, so
// a later removeDent does not hide the sticker.
void LevelHandler::showSticker() {
    ww::SceneObject* side = carPart(stickeringDirection == 0 ? 3 : 4);
    ww::SceneObject* sticker =
        side && stickerNumber >= 0 ? side->child(static_cast<std::size_t>(stickerNumber)) : nullptr;
    if (sticker) sticker->setActive(true);
}

void LevelHandler::showLight() {
    ww::SceneObject* lights = carPart(5);
    // The order is crossed: side 1 lights child 0, and side 0 lights child 1.
    if (ww::SceneObject* light = lights ? lights->child(lightDirection == 1 ? 0 : 1) : nullptr)
        light->setActive(true);
}

// --- Task completion -----------------------------------------------------------------

void LevelHandler::taskCompleted() {
    if (failed_) {
        ww::Log::warn("LevelHandler: taskCompleted after level ", currentLevel, " failed ignored");
        return;
    }
    // A second report after the last task (the parking spot entered twice
    // before it hides itself) would tick past the list and reopen the
    // level-complete dialog.
    if (completedTasks >= totalTasks) {
        ww::Log::warn("LevelHandler: taskCompleted after the last task of level ", currentLevel, " (",
                      completedTasks, " of ", totalTasks, " done) ignored");
        return;
    }
    // The tick takes the row counted from 0 and the message below takes the count after the
    // increment: the first task ticks row 0 and announces "Task 1 Completed".
    if (uiHandlerScript) uiHandlerScript->showTick(completedTasks);
    ++completedTasks;
    if (completedTasks == totalTasks) {
        // The unlock and the payment the dialog makes reach the disk in one
        // commit: a crash between them would open the next level unpaid.
        ww::PreferenceBatch batch;
        const std::int32_t unlocked = ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0);
        // Only finishing the newest open level opens another. With 4 stored, finishing level 4
        // stores 5, while replaying level 2 leaves the 4 alone.
        if (unlocked == MyGameConstants::currentLevel)
            ww::Prefs::setInt(MyPlayerPrefs::levelsUnlocked, unlocked + 1);
        if (uiHandlerScript) uiHandlerScript->showLevelCompleteDialogue();
        return;
    }
    if (uiHandlerScript)
        uiHandlerScript->showAlertBar("Task " + std::to_string(completedTasks) + " Completed");
    // Runs after the increment, so it picks up the next entry in the list.
    taskHandler();
}

// --- Test drive --------------------------------------------------------------------------

void LevelHandler::AllowTestDrive() {
    driveUnderWay_ = true;
    if (uiHandlerScript) uiHandlerScript->checkPointAlert();
    ww::setActiveIfSet(controls1, false);
    ww::setActiveIfSet(controls2, true);
    ww::setActiveIfSet(checkPoints, true);
    // The body has the same index as the garage car, so the player drives the car just repaired,
    // in the paint setTexture gave it. Without a body the error is logged and the switch
    // continues.
    if (carNumber >= 0 && static_cast<std::size_t>(carNumber) < carBodies.size())
        ww::setActiveIfSet(carBodies[static_cast<std::size_t>(carNumber)], true);
    else
        ww::Log::error("LevelHandler: carBodies has no body for car ", carNumber);
    ww::setActiveIfSet(driveCar, true);
    // The drive camera goes on before the main one goes off, so with both set there is no moment
    // between these calls without either.
    ww::setActiveIfSet(driveCam, true);
    ww::setActiveIfSet(mainCam, false);
    ww::setActiveIfSet(Cars, false);
    ww::setActiveIfSet(myPlayer, false);
    ww::setActiveIfSet(newPosition, false);
}

// From here on taskCompleted ignores reports, so a failed level cannot still be won. The drive car
// merely stops taking the driver's input; the scene itself stays as it is.
void LevelHandler::levelFailed() {
    failed_ = true;
    if (auto* car = driveCar ? driveCar->getComponent<ww::VehicleController>() : nullptr)
        car->driverInput = false;
}

// --- Tool-button relays ------------------------------------------------------------------

PlayerControl* LevelHandler::playerControl(const char* relay) const {
    PlayerControl* control = myPlayer ? myPlayer->getComponent<PlayerControl>() : nullptr;
    if (!control) ww::Log::error("LevelHandler: ", relay, " has no mechanic's PlayerControl to reach");
    return control;
}

// The relays below let a button address this object without knowing which mechanic is in play.
// They add no check of the current task; that is left to PlayerControl.
void LevelHandler::wheelRepairingButtonDown() {
    if (PlayerControl* control = playerControl("wheelRepairingButtonDown"))
        control->wheelReparingButtonDown();
}
void LevelHandler::wheelRepairingButtonUp() {
    if (PlayerControl* control = playerControl("wheelRepairingButtonUp")) control->wheelRepairingButtonUp();
}
// Press and release are separate calls, and no state is kept here to pair them, so a release is
// passed on even without a press before it.
void LevelHandler::hammerusebuttondown() {
    if (PlayerControl* control = playerControl("hammerusebuttondown")) control->hammerUseButtonDown();
}
void LevelHandler::hammerusebuttonup() {
    if (PlayerControl* control = playerControl("hammerusebuttonup")) control->hammerUseButtonUp();
}
void LevelHandler::lightrepairingbuttondown() {
    if (PlayerControl* control = playerControl("lightrepairingbuttondown"))
        control->lightRepairingButtonDown();
}
void LevelHandler::lightrepairingbuttonup() {
    if (PlayerControl* control = playerControl("lightrepairingbuttonup")) control->lightRepairingButtonUp();
}
void LevelHandler::enginerepairingbuttondown() {
    if (PlayerControl* control = playerControl("enginerepairingbuttondown"))
        control->engineRepairingButtonDown();
}
void LevelHandler::enginerepairingbuttonup() {
    if (PlayerControl* control = playerControl("enginerepairingbuttonup")) control->engineRepairingButtonUp();
}
// The names do not match word for word: stickeringrepairing here becomes stickering in
// PlayerControl, so look up the target by the call and not by the relay's name.
void LevelHandler::stickeringrepairingbuttondown() {
    if (PlayerControl* control = playerControl("stickeringrepairingbuttondown"))
        control->stickeringButtonDown();
}
void LevelHandler::stickeringrepairingbuttonup() {
    if (PlayerControl* control = playerControl("stickeringrepairingbuttonup")) control->stickeringButtonUp();
}
void LevelHandler::paintingbuttondown() {
    if (PlayerControl* control = playerControl("paintingbuttondown")) control->paintingButtonDown();
}
void LevelHandler::paintingbuttonup() {
    if (PlayerControl* control = playerControl("paintingbuttonup")) control->paintingButtonUp();
}
