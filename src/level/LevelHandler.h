#pragma once
// The controller of the gameplay scene: sets the level up when the scene
// loads, walks the level's task list (placing a marker for each task, holding
// the mechanic in place during repairs and pick-ups, changing the car's look
// as repairs finish) and ends the level after the last task.
//
// Scene hierarchy it relies on (child indices counted from 0):
//   - its own object: child i is level i's object, carrying its LevelModel;
//   - Cars -> child carNumber is the garage car: children 0, 1, 2 are its
//     condition variants (dented, partly repaired, repaired) with mesh parts
//     as children; 3 and 4 the stickers of side 0 and side 1; 5 the repaired
//     lights (children 0 and 1);
//   - the seven position containers sit at the world origin, unrotated, so
//     their children's local poses are world poses.

#include "level/TaskCode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Transform;
}  // namespace ww

class LevelModel;
class PlayerControl;
class uiHandler;

class LevelHandler : public ww::Component {
public:
    std::int32_t totalTasks = 0;
    std::int32_t completedTasks = 0;
    std::int32_t currentLevel = 0;
    TaskCode currenTaskNumber = TaskCode::none;

private:
    ww::Ref<LevelModel> currentLevelModel;

public:
    ww::Ref<ww::Transform> wheelPositions;
    ww::Ref<ww::Transform> paintPositions;
    ww::Ref<ww::Transform> dentingPositions;
    ww::Ref<ww::Transform> stickeringPositions;  // child 0 beside the stickers of car child 3, child 1 beside
                                                 // those of car child 4
    ww::Ref<ww::Transform> engineRepairingPositions;
    ww::Ref<ww::Transform> lightRepairingPositions;  // child 1 pairs with light 0, child 0 with light 1
    ww::Ref<ww::Transform> drivingPosition;
    ww::Ref<ww::SceneObject> position;  // the task marker template (inactive)
    std::int32_t currentPosition = 0;
    ww::Ref<ww::SceneObject> myPlayer;
    ww::Ref<ww::SceneObject> myPlayerMale;
    ww::Ref<ww::SceneObject> myPlayerFemale;
    std::int32_t totalLevels = 0;
    bool rePosition = false;
    ww::Ref<ww::SceneObject> newPosition;
    std::int32_t carNumber = 0;  // counted from 0
    bool isDamaged = false;
    bool requiresPainting = false;
    ww::TexturePtr coloredTexture;
    ww::TexturePtr stainedTexture;
    ww::MaterialPtr carMaterial;
    ww::Ref<ww::SceneObject> Cars;
    std::int32_t carCondition = 0;
    std::int32_t stickeringDirection = -1;
    std::int32_t lightDirection = -1;
    bool isTestDrive = false;
    ww::Ref<ww::SceneObject> driveCam;
    ww::Ref<ww::SceneObject> driveCar;
    std::vector<ww::Ref<ww::SceneObject>> carBodies;
    ww::Ref<ww::SceneObject> mainCam;
    bool ISDriveModeOn = false;
    ww::Ref<ww::SceneObject> checkPoints;
    ww::Ref<ww::SceneObject> controls1;
    ww::Ref<ww::SceneObject> controls2;
    bool repairingModeOn = false;
    std::string objText;
    ww::Ref<uiHandler> uiHandlerScript;
    ww::Ref<ww::SceneObject> pointShelf;
    std::vector<TaskCode> taskFlowArr;
    std::int32_t stickerNumber = 0;
    std::int32_t paintmatNumber = 0;
    ww::Ref<ww::Transform> pickingUpPosition;
    std::vector<ww::MaterialPtr> CarPaintMaterials;

    // The live level controller, set by set-up.
    inline static ww::Ref<LevelHandler> LH;

    // Painting job finished: the current car in CarPaintMaterials[paintmatNumber].
    void setTexture();

    // Begins the task at index completedTasks of the flow.
    void taskHandler();
    void spawnWheelPosition();
    void spawnPaintPosition();
    void spawnDentingPosition();
    void spawnStickeringPosition();
    void spawnEngineReapiringPosition();
    void spawnLightRepairingPosition();
    void spawnDrivingPosition();
    // Puts the mechanic on the current working position.
    void rePositionToRepair();
    // Shows the next condition variant of the car (a denting job calls it twice).
    void removeDent();
    void showSticker();
    void showLight();
    // Ticks the current task off, then begins the next or ends the level.
    void taskCompleted();
    // The mechanic reached the driving marker: walking gives way to driving.
    void AllowTestDrive();
    // From AllowTestDrive on: the car, not the mechanic, is being driven.
    // ISDriveModeOn is set earlier, as the walk to the driving marker begins.
    bool driveUnderWay() const { return driveUnderWay_; }
    // The level failed: the car stops answering the driver, and a task
    // finished after this (the car parked anyway) ticks nothing and unlocks
    // nothing.
    void levelFailed();

    // Tool-button relays: each forwards to the same-row handler of the
    // PlayerControl on myPlayer, so one button binding serves whichever
    // mechanic plays.
    void wheelRepairingButtonDown();
    void wheelRepairingButtonUp();
    void hammerusebuttondown();
    void hammerusebuttonup();
    void lightrepairingbuttondown();
    void lightrepairingbuttonup();
    void enginerepairingbuttondown();
    void enginerepairingbuttonup();
    void stickeringrepairingbuttondown();
    void stickeringrepairingbuttonup();
    void paintingbuttondown();
    void paintingbuttonup();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onCreate() override;
    void everyFrame() override;

private:
    bool driveUnderWay_ = false;
    bool failed_ = false;

    void setLevel();
    void setCar();
    ww::Transform* containerFor(TaskCode taskCode) const;
    // The marker at child `index` of `container`.
    void placeMarker(ww::Transform* container, int index);
    // Cars -> child carNumber, and its child `index`; nullptr (logged) when missing.
    ww::SceneObject* car() const;
    ww::SceneObject* carPart(std::size_t index) const;
    // The PlayerControl on myPlayer, or nullptr (logged) for a relay.
    PlayerControl* playerControl(const char* relay) const;
};
