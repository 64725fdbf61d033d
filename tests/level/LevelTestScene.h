/*
 * Gives level tests a fixture whose scene can be rebuilt as often as a test likes. The constructor
 * resets the state that outlives a single test; load then sets the current level, registers a
 * function that builds the garage and has the engine load it. Building stores plain pointers to
 * the objects in the fixture, and the accessors find car parts by child position, so the order in
 * which children are made is part of the contract. Pointers and references taken before a load
 * belong to the old garage and must be fetched again.
 */
#pragma once
// A small garage built by hand, as an editor would lay it out for the level
// controller: levels with their models, two cars in the hierarchy the car
// operations address, the seven position containers, the marker template,
// both mechanics and the parts of the heads-up display the level reaches.
// Loaded as a scene so set-up runs as it does in the game.

#include "level/LevelHandler.h"
#include "level/LevelModel.h"
#include "level/TaskCodeNumbers.h"
#include "level/manageTask.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace leveltest {

constexpr int kCars = 2;
// The highest part index is 6, which the painting test expects to be recoloured on the second car.
constexpr int kPartsPerVariant = 7;
constexpr int kStickers = 5;
constexpr int kPaints = 3;

// What a test states about one level; build copies it into a LevelModel. The flow holds task codes
// counted from 1, and the defaults give an undamaged first car that needs no paint.
struct LevelSetup {
    std::vector<std::int32_t> flow = {1, 4, 6};
    std::int32_t carNumber = 1;  // counted from 1
    bool isDamaged = false;
    bool requiresPaint = false;
};

class LevelScene : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, but preferences, game constants, random
    // numbers and the log are shared by the process, so they are put back to a known state here.
    LevelScene() {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        ww::Random::seed(7);
        ww::Log::clearRecent();
    }

    // Builds the garage with `levels` and loads it with currentLevel `current`.
    void load(const std::vector<LevelSetup>& levels, int current = 0, int lightDirection = -1) {
        // Set before the scene loads, because the controller's set-up picks its level from it.
        MyGameConstants::currentLevel = current;
        // The levels and the direction are captured by value, since the engine keeps the function
        // after this call has returned. Only the fixture itself is held by pointer.
        engine.registerScene("LevelTest",
                             [this, levels, lightDirection](ww::Scene&) { build(levels, lightDirection); });
        engine.loadSceneNow("LevelTest");
    }
    // Wraps one setup in a list, so it becomes level 0 and the current level.
    void load(LevelSetup setup) { load(std::vector<LevelSetup>{std::move(setup)}); }

    void frame(double seconds = 1.0 / 60.0) { engine.frame(seconds); }
    // Advances in steps of 0.1 seconds and finishes the step it is in: 0.25 seconds takes three
    // frames, 0.3 seconds in all.
    void runFor(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.1) frame(0.1);
    }

    ww::SceneObject& car(int c) const { return *cars->child(static_cast<std::size_t>(c)); }
    // A car's children are, in order, the three conditions (0 to 2), the two sticker sides (3 and
    // 4) and the lights (5). The accessors here depend on that order and do not check their
    // indices.
    ww::SceneObject& variant(int c, int condition) const {
        return *car(c).child(static_cast<std::size_t>(condition));
    }
    ww::MeshRenderer& part(int c, int condition, int p) const {
        return *variant(c, condition).child(static_cast<std::size_t>(p))->getComponent<ww::MeshRenderer>();
    }
    // Sides count from 0 and come after the three conditions, so side 1 is child 4.
    ww::SceneObject& sticker(int c, int side, int s) const {
        return *car(c).child(3 + static_cast<std::size_t>(side))->child(static_cast<std::size_t>(s));
    }
    ww::SceneObject& light(int c, int l) const {
        return *car(c).child(5)->child(static_cast<std::size_t>(l));
    }
    // Which condition variants of car `c` are shown, as a mask (bit c).
    int shownVariants(int c) const {
        int mask = 0;
        // Bit v stands for condition v: with only condition 2 shown the mask is 0b100, and two
        // variants shown at once would set two bits.
        for (int v = 0; v < 3; ++v) mask |= variant(c, v).activeSelf() ? 1 << v : 0;
        return mask;
    }
    ww::Transform& spot(int container, int child) const { return *positions[container]->child(child); }
    // The mechanic walks into the current marker (the platform's trigger report).
    // A frame first, so a marker placed just now has looked up the mechanic.
    void enterMarker(const std::string& tag = "MyPlayer") {
        frame();
        // A fatal assertion leaves only this helper, so the calling test runs on after it.
        ASSERT_TRUE(level->newPosition);
        auto* collider = level->myPlayer->getComponent<ww::Collider>();
        // The tag is swapped just for the report and put back, so a test can let something other
        // than the mechanic enter.
        const std::string kept = collider->object().tag();
        collider->object().setTag(tag);
        // The entry is reported directly, so the mechanic need not really stand inside the
        // marker's collider.
        ww::Lifecycle::triggerEnter(*level->newPosition->getComponent<manageTask>(), *collider);
        collider->object().setTag(kept);
    }

    // Declared first and so destroyed last among the members. It makes the objects that the plain
    // pointers below refer to; those own nothing and are null until the first load.
    ww::Engine engine;
    LevelHandler* level = nullptr;
    uiHandler* ui = nullptr;
    ww::SceneObject* cars = nullptr;
    std::vector<ww::SceneObject*> carBodies;
    // Indexed by task code minus one: index 0 holds the wheel positions, index 6 the driving
    // position.
    std::array<ww::Transform*, 7> positions{};
    ww::SceneObject* male = nullptr;
    ww::SceneObject* female = nullptr;
    // One material shared by every part of both cars and their driving bodies, so a part that has
    // been painted is told apart by its material pointer.
    ww::MaterialPtr carMaterial;
    ww::TexturePtr coloredTexture, stainedTexture, startOutfit;
    std::vector<ww::MaterialPtr> paints;
    std::vector<ww::TexturePtr> maleOutfits, femaleOutfits;
    ww::MaterialPtr maleMaterial, femaleMaterial;
    ww::SceneObject* hintBar = nullptr;
    ww::Text* alertText = nullptr;
    ww::SceneObject* levelComplete = nullptr;
    ww::SceneObject* pointShelf = nullptr;
    ww::SceneObject* progressBar = nullptr;
    ww::SceneObject* touchPad = nullptr;
    ww::SceneObject* repairCam = nullptr;
    ww::SceneObject* controls1 = nullptr;
    ww::SceneObject* controls2 = nullptr;
    ww::SceneObject* mainCamObject = nullptr;
    ww::Transform* pickSpot = nullptr;
    ww::Joystick* joystick = nullptr;

private:
    // Creates a named object, at the top level when no parent is given, and sets its active flag
    // at once.
    ww::SceneObject& make(const std::string& name, ww::SceneObject* parent = nullptr, bool active = true) {
        ww::SceneObject& o = engine.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    ww::SceneObject& uiObject(const std::string& name, ww::SceneObject& parent, bool active = true) {
        ww::SceneObject& o = make(name, &parent, active);
        o.addComponent<ww::RectTransform>();
        return o;
    }

    // Builds both cars in the child order that the accessors use. Adding a child in between would
    // shift every index after it.
    void buildCars() {
        carMaterial = std::make_shared<ww::Material>("Body");
        coloredTexture = std::make_shared<ww::Texture>("Clean", 2, 2);
        stainedTexture = std::make_shared<ww::Texture>("Stained", 2, 2);
        for (int i = 0; i < kPaints; ++i)
            paints.push_back(std::make_shared<ww::Material>("Paint" + std::to_string(i)));
        cars = &make("Cars");
        for (int c = 0; c < kCars; ++c) {
            // Cars and conditions start hidden, so whatever a test finds shown was switched on by
            // the controller.
            ww::SceneObject& root = make("Car" + std::to_string(c), cars, false);
            for (int v = 0; v < 3; ++v) {
                ww::SceneObject& condition = make("Condition" + std::to_string(v), &root, false);
                for (int p = 0; p < kPartsPerVariant; ++p)
                    make("Part" + std::to_string(p), &condition)
                        .addComponent<ww::MeshRenderer>(nullptr, carMaterial);
            }
            for (int side = 0; side < 2; ++side) {
                // The holder is active and its stickers are not, so showing a sticker takes one
                // switch. The lights below follow the same pattern.
                ww::SceneObject& stickers = make("Stickers" + std::to_string(side), &root);
                for (int s = 0; s < kStickers; ++s) make("Sticker" + std::to_string(s), &stickers, false);
            }
            ww::SceneObject& lights = make("Lights", &root);
            for (int l = 0; l < 2; ++l) make("Light" + std::to_string(l), &lights, false);
            // The body for the test drive stands outside the car's hierarchy. It is listed by car
            // index, so entry c must match car c.
            ww::SceneObject& body = make("DriveBody" + std::to_string(c), nullptr, false);
            for (int p = 0; p < 5; ++p)
                make("Part" + std::to_string(p), &body).addComponent<ww::MeshRenderer>(nullptr, carMaterial);
            carBodies.push_back(&body);
        }
    }

    void buildPositions() {
        // Spots for each task, in task code order. The unequal counts mean a position index cannot
        // be valid for one container just because it is for another.
        const int counts[7] = {4, 3, 2, 2, 2, 2, 2};
        for (int k = 0; k < 7; ++k) {
            ww::SceneObject& container = make("Positions" + std::to_string(k));
            for (int i = 0; i < counts[k]; ++i) {
                ww::SceneObject& s = make("Spot" + std::to_string(i), &container);
                // Every spot gets an x of its own: container 5, spot 1 lies at 51. At most four
                // spots share a container, so the steps of ten never overlap and a marker in the
                // wrong place cannot match.
                s.transform().setLocalPosition(
                    {10.0f * static_cast<float>(k) + static_cast<float>(i), 0.0f, 3.0f});
                // The turn starts at 30 degrees, never 0, so a marker that copied only the
                // position would be noticed.
                s.transform().setLocalEulerDegrees({0.0f, 30.0f * static_cast<float>(i + 1), 0.0f});
            }
            positions[static_cast<std::size_t>(k)] = &container.transform();
        }
    }

    // Builds either mechanic. The flag picks which pair of PlayerControl fields and which fixture
    // members receive the material and outfits; the rest is the same. It uses the joystick,
    // progress bar, touch pad, repair camera and starting outfit, so those must exist first.
    ww::SceneObject& buildMechanic(const std::string& name, bool isFemale) {
        ww::SceneObject& m = make(name, nullptr, false);
        // The same tag that enterMarker uses by default.
        m.setTag("MyPlayer");
        m.addComponent<ww::CapsuleCollider>();
        auto& control = m.addComponent<PlayerControl>();
        // Each mechanic gets a material of its own, so dressing one leaves the other unchanged,
        // while both begin with the same starting texture.
        auto material = std::make_shared<ww::Material>(name, glm::vec4(1.0f), startOutfit);
        std::vector<ww::TexturePtr> outfits;
        for (int i = 0; i < 4; ++i)
            outfits.push_back(std::make_shared<ww::Texture>(name + std::to_string(i), 1, 1));
        (isFemale ? control.charfemalemat : control.mechanicMat) = material;
        (isFemale ? control.charfemaletextures : control.characterTexture) = outfits;
        (isFemale ? femaleMaterial : maleMaterial) = material;
        (isFemale ? femaleOutfits : maleOutfits) = outfits;
        control.joyStickHandler = joystick;
        control.progressBar = progressBar;
        control.camPosition = repairCam;
        control.touchPad = touchPad;
        // Each of the six button fields gets a hidden object of its own.
        for (auto* button :
             {&control.wheelRepairButton, &control.paintingButton, &control.hammerUseButton,
              &control.stickeringButton, &control.engineRepairingButton, &control.lightRepairingButton})
            *button = &make(name + "RepairButton", nullptr, false);
        return m;
    }

    void buildHud() {
        ww::SceneObject& canvas = make("HUD");
        canvas.addComponent<ww::Canvas>();
        ww::SceneObject& stick = uiObject("Joystick", canvas);
        stick.addComponent<ww::Image>();
        // The handle is made before the Joystick component is added, so the component finds it in
        // place.
        uiObject("Handle", stick).addComponent<ww::Image>();
        joystick = &stick.addComponent<ww::Joystick>();
        hintBar = &uiObject("hintBar", canvas, false);
        alertText = &uiObject("alertText", *hintBar).addComponent<ww::Text>();
        progressBar = &uiObject("ProgressBar", canvas, false);
        touchPad = &uiObject("TouchPad", canvas);
        controls1 = &uiObject("WalkingControls", canvas);
        controls2 = &uiObject("DrivingControls", canvas, false);
        levelComplete = &uiObject("LevelComplete", canvas, false);
        ui = &make("UI").addComponent<uiHandler>();
        ui->hintBar = hintBar;
        ui->alertText = alertText;
        ui->levelCompleteDialogue = levelComplete;
        ui->coinstext = &uiObject("Coins", *levelComplete).addComponent<ww::Text>();
        ui->WinRewardText = &uiObject("Bill", *levelComplete).addComponent<ww::Text>();
        ui->objDialogueToShowLater = &uiObject("ObjectivePanel", canvas, false);
        // Ten hidden rows, each with a hidden tick as its child. Lists are filled in row order, so
        // task n goes with row n and tick n.
        for (int i = 0; i < 10; ++i) {
            ww::SceneObject& row = uiObject("Row" + std::to_string(i), canvas, false);
            ui->checklist.emplace_back(row);
            ui->tick.emplace_back(uiObject("Tick", row, false));
        }
    }

    // The order matters: starting outfit, repair camera and display come before the mechanics that
    // point to them, and the controller comes last because it refers to nearly everything else.
    void build(const std::vector<LevelSetup>& levels, int lightDirection) {
        // These two lists are appended to while building, so a second load in one test would
        // otherwise leave entries of the old garage in front.
        carBodies.clear();
        paints.clear();
        startOutfit = std::make_shared<ww::Texture>("StartOutfit", 1, 1);
        repairCam = &make("RepairCamera", nullptr, false);
        buildCars();
        buildPositions();
        buildHud();
        male = &buildMechanic("Male", false);
        female = &buildMechanic("Female", true);
        mainCamObject = &make("MainCamera");
        mainCamObject->addComponent<ww::Camera>();
        mainCamObject->addComponent<ww::OrbitCamera>();
        pointShelf = &make("pointShelf");
        ww::SceneObject& pick = make("pickingUpPosition");
        // Far from every working position, and facing the other way, so the two kinds of spot
        // cannot be confused.
        pick.transform().setLocalPosition({-4.0f, 0.0f, -6.0f});
        pick.transform().setLocalEulerDegrees({0.0f, 180.0f, 0.0f});
        pickSpot = &pick.transform();

        // Hidden, as it is a template: tests look at the controller's newPosition, not at this
        // object.
        ww::SceneObject& marker = make("Marker", nullptr, false);
        marker.addComponent<ww::BoxCollider>().isTrigger = true;
        auto& task = marker.addComponent<manageTask>();
        task.hintBar = hintBar;
        task.alertText = alertText;
        task.pointShelf = pointShelf;

        ww::SceneObject& root = make("LevelHandler");
        level = &root.addComponent<LevelHandler>();
        // The level objects are the only children of the controller's object, made in order, so
        // child i is level i.
        for (std::size_t i = 0; i < levels.size(); ++i) {
            auto& model = make("Level" + std::to_string(i), &root, false).addComponent<LevelModel>();
            model.tasksFlow = taskCodes(levels[i].flow);
            model.carNumber = levels[i].carNumber;
            model.isDamaged = levels[i].isDamaged;
            model.requiresPaint = levels[i].requiresPaint;
        }
        level->totalLevels = static_cast<std::int32_t>(levels.size());
        // Must follow task code order, like the counts in buildPositions, or the tests would look
        // for a marker in another task's container.
        level->wheelPositions = positions[0];
        level->paintPositions = positions[1];
        level->dentingPositions = positions[2];
        level->stickeringPositions = positions[3];
        level->engineRepairingPositions = positions[4];
        level->lightRepairingPositions = positions[5];
        level->drivingPosition = positions[6];
        level->position = marker;
        level->myPlayerMale = male;
        level->myPlayerFemale = female;
        level->coloredTexture = coloredTexture;
        level->stainedTexture = stainedTexture;
        level->carMaterial = carMaterial;
        level->Cars = cars;
        level->lightDirection = lightDirection;
        for (ww::SceneObject* body : carBodies) level->carBodies.emplace_back(body);
        level->mainCam = mainCamObject;
        level->controls1 = controls1;
        level->controls2 = controls2;
        level->driveCar = &make("DriveCar", nullptr, false);
        level->driveCam = &make("DriveCamera", nullptr, false);
        level->checkPoints = &make("CheckPoints", nullptr, false);
        level->uiHandlerScript = ui;
        level->pointShelf = pointShelf;
        level->pickingUpPosition = pickSpot;
        level->CarPaintMaterials = paints;
        // The display, the marker and the mechanics were made before the controller existed, so
        // their links back to it can only be filled in now.
        ui->levelHandlerScript = level;
        task.levelHandlerScript = level;
        for (ww::SceneObject* m : {male, female}) {
            m->getComponent<PlayerControl>()->levelHandlerScript = level;
            m->getComponent<PlayerControl>()->MainCam = mainCamObject;
        }
    }
};

}  // namespace leveltest
