#include "scenes/GamePlayScene.h"

#include "scenes/GamePlayDrive.h"
#include "scenes/GamePlayHud.h"
#include "scenes/GamePlayTools.h"
#include "scenes/SoundScene.h"

#include "ads/AdManager.h"
#include "art/ArtObjects.h"
#include "art/CarArt.h"
#include "art/CarMaterials.h"
#include "art/Character.h"
#include "art/GarageArt.h"
#include "art/MarkerArt.h"
#include "art/MechanicAnimations.h"
#include "art/MeshBuilder.h"
#include "art/ToolArt.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/LevelModel.h"
#include "level/manageTask.h"
#include "level/pickingUp.h"
#include "level/shelfHandler.h"
#include "level/switchHands.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kits/CameraOccluder.h"
#include "platform/kits/JobCamera.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "player/heldToolMirror.h"
#include "state/MyGameConstants.h"
#include "ui/ControllerLostPause.h"
#include "ui/JobGuide.h"
#include "ui/soundManagerGamePlay.h"
#include "ui/uiHandler.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace scenes {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;
using ww::Transform;

// The garage as art lays it out: the car spot in the middle, the door to the
// yard on the +z side, the tool shelf against the back wall.
const art::GarageLayout& layout() {
    static const art::GarageLayout garage;
    return garage;
}
// Where the mechanic stands when the level opens: beside the car, facing the door.
constexpr glm::vec3 kMechanicStart{3.5f, 0.0f, -6.0f};
// How far a working position stands off the car's side: clear of the body
// collider with the mechanic's capsule (0.3 m radius) and some elbow room.
constexpr float kWorkingGap = 0.75f;

// The mechanic's capsule, origin at the feet.
constexpr float kMechanicRadius = 0.3f;
constexpr float kMechanicHeight = 1.8f;
constexpr float kMechanicMass = 70.0f;  // kg
// Repair progress per second of holding a tool button: 4 s to a full bar.
constexpr float kRepairFillPerSecond = 0.25f;

// The yaw that turns +z toward `to`, seen from `from`, on the ground plane.
glm::quat facing(vec3 from, vec3 to) {
    const vec3 d = to - from;
    return glm::angleAxis(std::atan2(d.x, d.z), vec3(0.0f, 1.0f, 0.0f));
}

// --- What the builders hand to each other -------------------------------------

struct Mechanic {
    SceneObject* root = nullptr;
    PlayerControl* control = nullptr;
    SceneObject* stickeringTool = nullptr;
};

struct Built {
    art::CarMaterials car;
    SceneObject* cars = nullptr;
    std::vector<SceneObject*> carBodies;
    SceneObject* driveCar = nullptr;
    SceneObject* driveCam = nullptr;
    SceneObject* checkPoints = nullptr;
    // wheel, paint, denting, stickering, engine, light, driving
    std::array<Transform*, 7> positions{};
    SceneObject* marker = nullptr;
    manageTask* markerTask = nullptr;
    shelfHandler* shelf = nullptr;
    SceneObject* pointShelf = nullptr;
    Transform* pickingUpPosition = nullptr;
    SceneObject* mainCam = nullptr;
    SceneObject* repairCam = nullptr;
    Mechanic male, female;
    Hud hud;
    uiHandler* ui = nullptr;
};

// --- Garage ---------------------------------------------------------------------------

void buildGarage(Engine& e) { art::buildGarage(e, nullptr, layout()); }

// Every garage car, inactive; set-up shows the level's car. Their drivable
// bodies wait, inactive, on the drive car for the test drive.
void buildCars(Engine& e, Built& b) {
    b.cars = &art::group(e, nullptr, "Cars", layout().carSpot);
    // The body keeps the camera out but never hides the mechanic behind it.
    b.cars->addComponent<ww::CameraOccluder>().alpha = 0.35f;
    for (int i = 0; i < art::kGarageCarCount; ++i) art::buildGarageCar(e, b.cars, i, b.car).setActive(false);
    const vec3 yard = layout().doorCentre() + vec3(0.0f, 0.0f, 6.0f);
    b.driveCar = &art::group(e, nullptr, "DriveCar", yard);
    for (int i = 0; i < art::kGarageCarCount; ++i) {
        SceneObject& body = art::buildDriveBody(e, b.driveCar, i, b.car);
        body.setActive(false);
        b.carBodies.push_back(&body);
    }
    b.driveCar->setActive(false);
    b.driveCam = &art::group(e, nullptr, "DriveCamera", yard + vec3(0.0f, 2.5f, -6.0f));
    b.driveCam->addComponent<ww::Camera>().depth = 2;
    b.driveCam->setActive(false);
    b.checkPoints = &art::group(e, nullptr, "CheckPoints", yard);
    b.checkPoints->setActive(false);
}

// --- Working positions --------------------------------------------------------------

// The extent of every garage car together: one set of working positions
// serves them all.
struct Footprint {
    float halfWidth = 0.0f, front = 0.0f, rear = 0.0f;
    float frontAxle = 0.0f, rearAxle = 0.0f;
    float lightX = 0.0f, stickerZ = 0.0f;
};

Footprint garageFootprint() {
    Footprint f;
    for (int i = 0; i < art::kGarageCarCount; ++i) {
        const art::CarDimensions d = art::carDimensions(i);
        f.halfWidth = std::max(f.halfWidth, d.width / 2.0f);
        f.front = std::max(f.front, d.frontZ);
        f.rear = std::min(f.rear, d.rearZ);
        f.frontAxle += d.wheelCentres[0].z / art::kGarageCarCount;
        f.rearAxle += d.wheelCentres[2].z / art::kGarageCarCount;
        f.lightX += std::abs(d.headlightCentres[0].x) / art::kGarageCarCount;
        f.stickerZ += d.stickerCentres[0].z / art::kGarageCarCount;
    }
    return f;
}

// A container at the origin with one child per (spot, point looked at), both
// given relative to the car spot.
Transform& positionContainer(Engine& e, const char* name,
                             std::initializer_list<std::pair<vec3, vec3>> spots) {
    SceneObject& container = e.createObject(name);
    int n = 0;
    for (const auto& [relativeAt, relativeLookAt] : spots) {
        const vec3 at = relativeAt + layout().carSpot, lookAt = relativeLookAt + layout().carSpot;
        SceneObject& spot = e.createObject(std::string(name) + "_" + std::to_string(n++), &container);
        spot.transform().setLocalPosition(at);
        spot.transform().setLocalRotation(facing(at, lookAt));
    }
    return container.transform();
}

// Working positions of different jobs stand at least this far apart along
// the car's length or across it: a job ends with the mechanic on its
// position and the next job's marker appearing at once, so he must never
// stand inside another job's marker (its half width plus his radius, and
// some margin).
constexpr float kMarkerTriggerWidth = 1.2f;
constexpr float kClearOfMarker = kMarkerTriggerWidth / 2.0f + kMechanicRadius + 0.1f;

void buildPositions(Engine& e, Built& b) {
    const Footprint f = garageFootprint();
    const float side = f.halfWidth + kWorkingGap;
    const float nose = f.front + kWorkingGap + 0.2f;  // bumpers stand out of the nose
    const float tail = f.rear - kWorkingGap - 0.2f;
    // The front corners, outside the lift's front posts.
    const float corner = side + 0.6f;
    const vec3 leftFront{-side, 0.0f, f.frontAxle}, rightFront{side, 0.0f, f.frontAxle};
    const vec3 leftRear{-side, 0.0f, f.rearAxle}, rightRear{side, 0.0f, f.rearAxle};
    auto inward = [](vec3 p) { return vec3(0.0f, 0.0f, p.z); };
    auto ahead = [](vec3 p) { return vec3(p.x, 0.0f, 0.0f); };
    b.positions[0] = &positionContainer(e, "wheelPositions",
                                        {{leftFront, inward(leftFront)},
                                         {rightFront, inward(rightFront)},
                                         {leftRear, inward(leftRear)},
                                         {rightRear, inward(rightRear)}});
    // The rear quarters, the nose from a step back (where the lamps and the
    // engine are worked on) and the tail.
    const float quarter = f.rearAxle - kClearOfMarker;
    b.positions[1] = &positionContainer(e, "paintPositions",
                                        {{{-side, 0.0f, quarter}, vec3(0.0f, 0.0f, quarter)},
                                         {{side, 0.0f, quarter}, vec3(0.0f, 0.0f, quarter)},
                                         {{0.0f, 0.0f, nose + kClearOfMarker}, vec3(0.0f)},
                                         {{0.0f, 0.0f, tail}, vec3(0.0f)}});
    // The front wings ahead of the wheels, and the front right corner.
    const float wing = f.frontAxle + kClearOfMarker;
    b.positions[2] = &positionContainer(e, "dentingPositions",
                                        {{{-side, 0.0f, wing}, vec3(0.0f, 0.0f, wing)},
                                         {{side, 0.0f, wing}, vec3(0.0f, 0.0f, wing)},
                                         {{corner, 0.0f, nose}, vec3(f.halfWidth, 0.0f, f.front)}});
    // Child 0 beside the stickers of car child 3 (-x), child 1 beside those of car child 4 (+x).
    b.positions[3] = &positionContainer(e, "stickeringPositions",
                                        {{{-side, 0.0f, f.stickerZ}, vec3(0.0f, 0.0f, f.stickerZ)},
                                         {{side, 0.0f, f.stickerZ}, vec3(0.0f, 0.0f, f.stickerZ)}});
    // The nose, between the lamps' positions, and the front left corner.
    b.positions[4] = &positionContainer(
        e, "engineRepairingPositions",
        {{{0.0f, 0.0f, nose}, vec3(0.0f)}, {{-corner, 0.0f, nose}, vec3(-f.halfWidth, 0.0f, f.front)}});
    // Child 0 in front of light 1 (-x), child 1 in front of light 0 (+x),
    // each a step outboard so the engine's position between them stays clear.
    const float lamp = std::max(f.lightX, kClearOfMarker);
    b.positions[5] = &positionContainer(
        e, "lightRepairingPositions",
        {{{-lamp, 0.0f, nose}, ahead({-lamp, 0.0f, nose})}, {{lamp, 0.0f, nose}, ahead({lamp, 0.0f, nose})}});
    // By the driver's door on either side, a step further out than the
    // stickers' and wheels' positions.
    const float door = side + kClearOfMarker;
    b.positions[6] = &positionContainer(
        e, "drivingPosition",
        {{{-door, 0.0f, 0.3f}, vec3(0.0f, 0.0f, 0.3f)}, {{door, 0.0f, 0.3f}, vec3(0.0f, 0.0f, 0.3f)}});
}

// --- Marker, shelf ---------------------------------------------------------------------

void buildMarker(Engine& e, Built& b) {
    b.marker = &e.createObject("TaskMarker");
    auto& trigger = b.marker->addComponent<ww::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0.0f, 1.0f, 0.0f};
    trigger.size = {kMarkerTriggerWidth, 2.0f, kMarkerTriggerWidth};
    b.markerTask = &b.marker->addComponent<manageTask>();
    art::buildTaskMarkerVisual(e, b.marker);
    b.marker->setActive(false);
}

void buildShelf(Engine& e, Built& b) {
    const vec3 front = layout().shelfFront();
    SceneObject& zone = art::group(e, nullptr, "ShelfTrigger", front, {0.0f, layout().shelfYaw, 0.0f});
    auto& trigger = zone.addComponent<ww::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0.0f, 1.0f, 0.0f};
    trigger.size = {3.0f, 2.0f, 1.6f};
    b.shelf = &zone.addComponent<shelfHandler>();

    // Where the mechanic stands while taking a tool: inside the trigger, facing the shelf.
    SceneObject& pick = e.createObject("pickingUpPosition");
    pick.transform().setLocalPosition(front);
    pick.transform().setLocalRotation(facing(front, layout().shelfPosition));
    b.pickingUpPosition = &pick.transform();

    b.pointShelf = &art::buildShelfPointer(e, nullptr);
    b.pointShelf->setName("pointShelf");
    b.pointShelf->transform().setLocalPosition(layout().shelfPointerPosition());
}

// --- Mechanics -------------------------------------------------------------------------------

ww::AnimatorControllerPtr mechanicController() {
    // Immutable once built and shared by every mechanic of every level.
    static const ww::AnimatorControllerPtr controller = art::makeMechanicController();
    return controller;
}

// The six hand-held tools (task code - 1) under a hand's tool anchor, hidden.
void holdTools(Engine& e, SceneObject& anchor) {
    for (int tool = 0; tool < 6; ++tool) art::buildToolModel(e, &anchor, tool).setActive(false);
}

Mechanic buildMechanic(Engine& e, art::Gender gender) {
    const bool female = gender == art::Gender::Female;
    const art::MechanicMaterials materials = art::makeMechanicMaterials(gender);
    // His cap is the colour the outfit's preview gave it. The level only
    // changes the outfit texture (SetTexture), so without this the cap
    // stayed outfit 0's green whatever was chosen.
    if (!female && MyGameConstants::textureNo >= 0 && MyGameConstants::textureNo < art::kOutfitCount)
        materials.cap->setColor(art::capColor(MyGameConstants::textureNo));
    Mechanic m;
    m.root = &art::buildMechanic(e, nullptr, gender, materials);
    m.root->transform().setLocalPosition(kMechanicStart);
    m.root->setTag("MyPlayer");
    auto& capsule = m.root->addComponent<ww::CapsuleCollider>();
    capsule.radius = kMechanicRadius;
    capsule.height = kMechanicHeight;
    capsule.center = {0.0f, kMechanicHeight / 2.0f, 0.0f};
    auto& body = m.root->addComponent<ww::Rigidbody>();
    body.mass = kMechanicMass;
    body.setFreezeRotation(true);
    // Walked by setting its velocity: it slides along posts, tyres and walls instead of sticking.
    body.friction = 0.0f;
    ww::Animator& animator = art::addMechanicAnimator(*m.root, mechanicController());

    SceneObject* right = m.root->findInChildren("RightHandTool");
    SceneObject* left = m.root->findInChildren("LeftHandTool");
    auto& hands = m.root->addComponent<switchHands>();
    if (right && left) {
        holdTools(e, *right);
        holdTools(e, *left);
        left->addComponent<heldToolMirror>().rightHand = right;
        left->setActive(false);
        hands.rightHand = right;
        hands.leftHand = left;
        m.stickeringTool = right->child(3);
    } else {
        ww::Log::error("GamePlay: the mechanic model has no hand tool anchors");
    }
    m.root->addComponent<pickingUp>();
    m.control = &m.root->addComponent<PlayerControl>();
    m.control->anim = &animator;
    // Tuned for keys: he turns to a new direction in about a fifth of a
    // second and is up to walking pace at once, so he goes where the key
    // says instead of curving round to it.
    m.control->turnSmoothing = 14.0f;
    m.control->speedDampTime = 0.03f;
    (female ? m.control->charfemalemat : m.control->mechanicMat) = materials.outfit;
    (female ? m.control->charfemaletextures : m.control->characterTexture)
        .assign(materials.outfits.begin(), materials.outfits.end());
    m.root->setActive(false);
    return m;
}

void buildCameras(Engine& e, Built& b) {
    b.mainCam = &e.createObject("MainCamera");
    b.mainCam->transform().setLocalPosition(kMechanicStart + vec3(0.0f, 2.5f, -4.0f));
    b.mainCam->addComponent<ww::Camera>();
    auto& orbit = b.mainCam->addComponent<ww::OrbitCamera>();
    orbit.distance = 4.5f;
    orbit.pitch = 20.0f;
    // The view stays where the player turns it (and what the walking keys
    // mean with it): against a wall or the shelf it rises or comes closer.
    orbit.turnForRoom = false;
    // Inside the garage the camera stays inside: the yard is not to be seen through a wall.
    const art::GarageLayout& g = layout();
    orbit.confineMin = {-g.sideWallX(), 0.0f, g.backWallZ()};
    orbit.confineMax = {g.sideWallX(), g.wallHeight, g.frontWallZ()};

    // Looks at the car from the front right corner, over the working area.
    const vec3 at{5.5f, 4.2f, 6.5f};
    b.repairCam = &e.createObject("RepairCamera");
    b.repairCam->transform().setLocalPosition(at);
    b.repairCam->transform().setLocalRotation(
        glm::quatLookAtLH(glm::normalize(vec3(0.0f, 0.6f, 0.0f) - at), vec3(0.0f, 1.0f, 0.0f)));
    b.repairCam->addComponent<ww::Camera>().depth = 1;
    // Moves to the working position's own viewpoint each time a job starts.
    b.repairCam->addComponent<ww::JobCamera>();
    b.repairCam->setActive(false);
}

// --- The level controller and its references -----------------------------------------------

// The dialog and menu buttons of the heads-up display, each bound by name.
void bindInterfaceButtons(const Hud& hud, uiHandler& ui) {
    const std::pair<SceneObject*, const char*> clicks[] = {
        {hud.objectiveOk, "okButtonClicked"},
        {hud.pauseButton, "showPauseDialogue"},
        {hud.resumeButton, "resumeButtonClicked"},
        {hud.pauseRestartButton, "restartButtonClicked"},
        {hud.pauseHomeButton, "homeButtonClicked"},
        {hud.failRestartButton, "restartButtonClicked"},
        {hud.failHomeButton, "homeButtonClicked"},
        {hud.completeNextButton, "nextButtonClicked"},
        {hud.completeRestartButton, "restartButtonClicked"},
        {hud.completeHomeButton, "homeButtonClicked"},
        {hud.storeButton, "storeButtonUp"},
        {hud.storeCloseButton, "crossClicked2"},
    };
    for (const auto& [object, operation] : clicks) {
        auto* button = object ? object->getComponent<ww::Button>() : nullptr;
        if (button)
            button->onClick.push_back(ww::UIBinding::to(ui, operation));
        else
            ww::Log::error("GamePlay: the button for ", operation, " is missing");
    }
    // Held, not clicked: the objectives show while the pointer stays down.
    if (auto* hold =
            hud.holdObjectivesButton ? hud.holdObjectivesButton->getComponent<ww::Button>() : nullptr) {
        hold->onPress.push_back(ww::UIBinding::to(ui, "obj2DialogueButtonDown"));
        hold->onRelease.push_back(ww::UIBinding::to(ui, "obj2DialogueButtonUp"));
    } else {
        ww::Log::error("GamePlay: the hold-to-view objectives button is missing");
    }
}

// The time limit when the bill names none of the three customers.
constexpr float kSceneTimeLimit = 300.0f;

uiHandler& buildUi(Engine& e, const Hud& hud, soundManagerGamePlay& sound) {
    auto& ui = e.createObject("UIHandler").addComponent<uiHandler>();
    ui.ObjectiveDialogue = hud.objectiveDialogue;
    ui.PauseDialogue = hud.pauseDialogue;
    ui.levelFailDialogue = hud.levelFail;
    ui.levelCompleteDialogue = hud.levelComplete;
    // No health-pack group: nothing in a level uses health packs.
    ui.controls = {hud.drivingControls, hud.walkingControls, hud.repairControls, hud.menuButtons};
    ui.resumeTextParent = hud.resumeTextParent;
    for (SceneObject* step : hud.resumeTexts) ui.resumeText.emplace_back(step);
    ui.loading = hud.loading;
    ui.objText = hud.greetingText;
    ui.obj2Text = hud.taskListText;
    for (SceneObject* row : hud.checklist) ui.checklist.emplace_back(row);
    for (SceneObject* t : hud.ticks) ui.tick.emplace_back(t);
    ui.objDialogueToShowLater = hud.objectivePanel;
    ui.soundHandler = &sound;
    ui.storeDialogue = hud.storeDialogue;
    ui.coinstext = hud.coinsText;
    ui.WinRewardText = hud.winRewardText;
    ui.timerBar = hud.timerBar;
    ui.Time_comp = hud.timeText;
    ui.timerMode = hud.timerMode;
    ui.timerModeText = hud.timerModeText;
    ui.totaltime = kSceneTimeLimit;
    ui.alphaImage = hud.loadingFade;
    ui.hintBar = hud.hintBar;
    ui.alertText = hud.alertText;
    for (Transform* icons : hud.checkListIcons) ui.checkListImages.emplace_back(icons);
    bindInterfaceButtons(hud, ui);
    return ui;
}

void wireMechanic(const Built& b, const Mechanic& m, LevelHandler& level) {
    PlayerControl& c = *m.control;
    c.joyStickHandler = b.hud.joystick;
    c.wheelRepairButton = b.hud.repairButtons[0];
    c.paintingButton = b.hud.repairButtons[1];
    c.hammerUseButton = b.hud.repairButtons[2];
    c.stickeringButton = b.hud.repairButtons[3];
    c.engineRepairingButton = b.hud.repairButtons[4];
    c.lightRepairingButton = b.hud.repairButtons[5];
    c.touchPad = b.hud.touchPad;
    c.levelHandlerScript = &level;
    c.camPosition = b.repairCam;
    c.MainCam = b.mainCam;
    c.stickeringTool = m.stickeringTool;
    c.progressBar = b.hud.progressBar;
    SceneObject* fill = b.hud.progressBar ? b.hud.progressBar->findInChildren("Fill") : nullptr;
    c.fillBar = fill ? fill->getComponent<ww::Image>() : nullptr;
    if (!c.fillBar) ww::Log::error("GamePlay: the progress bar has no Fill image");
    // Four seconds of holding fill the bar.
    c.increaseAmount = kRepairFillPerSecond;
    const std::vector<soundManagerGamePlay*> sounds = Engine::current().findAll<soundManagerGamePlay>(true);
    c.soundHandler = sounds.empty() ? nullptr : sounds.front();
}

// Paint spray for each garage car, on the mechanic so that it comes from the
// gun wherever the painting position is: a jet toward the panel and a mist
// where it lands, at the height of that car's side panels. Hidden until the
// paint button is held.
void addPaintSprays(Engine& e, const Mechanic& m) {
    const ww::MeshPtr jet = art::share(
        art::transformed(art::frustum(0.03f, 0.16f, 0.45f, 12), art::rotationDegrees({90.0f, 0.0f, 0.0f})),
        "PaintJet");
    const ww::MeshPtr mist = art::share(
        art::transformed(art::sphere(0.3f, 12, 6), art::scaling({1.0f, 1.0f, 0.35f})), "PaintMist");
    const ww::MaterialPtr jetMaterial = art::makeMaterial("PaintJet", {0.92f, 0.92f, 0.96f, 0.45f});
    const ww::MaterialPtr mistMaterial = art::makeMaterial("PaintMist", {0.95f, 0.95f, 1.0f, 0.3f});
    for (const ww::MaterialPtr& material : {jetMaterial, mistMaterial}) {
        material->transparent = true;
        material->unlit = true;
    }
    PlayerControl& c = *m.control;
    for (int car = 0; car < art::kGarageCarCount; ++car) {
        const float panel = std::clamp(art::carDimensions(car).height * 0.55f, 0.5f, 1.1f);
        const std::string n = std::to_string(car);
        SceneObject& spray =
            art::meshObject(e, m.root, "PaintJet" + n, jet, jetMaterial, {0.0f, panel, 0.52f});
        SceneObject& cloud =
            art::meshObject(e, m.root, "PaintMist" + n, mist, mistMaterial, {0.0f, panel, kWorkingGap});
        spray.setActive(false);
        cloud.setActive(false);
        c.colorParticles.emplace_back(spray);
        c.colorParticles2.emplace_back(cloud);
    }
}

// Each repair button's press and release reach whichever mechanic plays
// through the level controller's relays (buttons by task code - 1).
void bindRepairButtons(const Hud& hud, LevelHandler& level) {
    static constexpr std::array<std::pair<const char*, const char*>, 6> relays{{
        {"wheelRepairingButtonDown", "wheelRepairingButtonUp"},
        {"paintingbuttondown", "paintingbuttonup"},
        {"hammerusebuttondown", "hammerusebuttonup"},
        {"stickeringrepairingbuttondown", "stickeringrepairingbuttonup"},
        {"enginerepairingbuttondown", "enginerepairingbuttonup"},
        {"lightrepairingbuttondown", "lightrepairingbuttonup"},
    }};
    for (std::size_t i = 0; i < relays.size(); ++i) {
        auto* button = hud.repairButtons[i] ? hud.repairButtons[i]->getComponent<ww::Button>() : nullptr;
        if (!button) {
            ww::Log::error("GamePlay: repair button ", i + 1, " has no Button");
            continue;
        }
        button->onPress.push_back(ww::UIBinding::to(level, relays[i].first));
        button->onRelease.push_back(ww::UIBinding::to(level, relays[i].second));
    }
}

// The keyboard and the gamepad work the same buttons the pointer does,
// through the player's bindings of `action`.
void addShortcut(SceneObject* button, std::string action) {
    if (!button) return;
    button->addComponent<ww::ButtonShortcut>().action = std::move(action);
}

void bindShortcuts(const Hud& hud) {
    // Confirm: at most one of these is on screen at a time.
    for (SceneObject* confirm : {hud.objectiveOk, hud.completeNextButton, hud.failRestartButton})
        addShortcut(confirm, "confirm");
    // The pause button goes when the dialog comes, and Resume with it.
    for (SceneObject* pause : {hud.pauseButton, hud.resumeButton}) addShortcut(pause, "pause");
    // One tool button shows at a time; held, it works as a held finger.
    for (SceneObject* tool : hud.repairButtons) addShortcut(tool, "use_tool");
    // The shelf's choices, left to right.
    for (std::size_t i = 0; i < hud.toolChoices.size() && i < 7; ++i)
        addShortcut(hud.toolChoices[i], "tool_" + std::to_string(i + 1));
}

LevelHandler& buildLevelHandler(Engine& e, const Built& b, const LevelData& data) {
    SceneObject& root = e.createObject("LevelHandler");
    auto& level = root.addComponent<LevelHandler>();
    for (const LevelDefinition& def : data.levels()) {
        SceneObject& levelObject = e.createObject("Level" + std::to_string(def.index), &root);
        auto& model = levelObject.addComponent<LevelModel>();
        model.tasksFlow = def.tasksFlow;
        model.time = def.time;
        model.carNumber = def.carNumber;
        model.objText = def.objText;
        model.isDamaged = def.isDamaged;
        model.requiresPaint = def.requiresPaint;
        model.isTestDrive = def.isTestDrive;
        levelObject.setActive(false);
    }
    level.totalLevels = static_cast<std::int32_t>(data.levels().size());
    level.wheelPositions = b.positions[0];
    level.paintPositions = b.positions[1];
    level.dentingPositions = b.positions[2];
    level.stickeringPositions = b.positions[3];
    level.engineRepairingPositions = b.positions[4];
    level.lightRepairingPositions = b.positions[5];
    level.drivingPosition = b.positions[6];
    level.position = b.marker;
    level.myPlayerMale = b.male.root;
    level.myPlayerFemale = b.female.root;
    level.coloredTexture = b.car.coloredTexture;
    level.stainedTexture = b.car.stainedTexture;
    level.carMaterial = b.car.carMaterial;
    level.Cars = b.cars;
    level.lightDirection = -1;
    level.driveCam = b.driveCam;
    level.driveCar = b.driveCar;
    for (SceneObject* body : b.carBodies) level.carBodies.emplace_back(body);
    level.mainCam = b.mainCam;
    level.checkPoints = b.checkPoints;
    level.controls1 = b.hud.walkingControls;
    level.controls2 = b.hud.drivingControls;
    level.uiHandlerScript = b.ui;
    level.pointShelf = b.pointShelf;
    level.paintmatNumber = 0;
    level.pickingUpPosition = b.pickingUpPosition;
    level.CarPaintMaterials.assign(b.car.paints.begin(), b.car.paints.end());
    return level;
}

// The installed level data, or the built-in data (installed on first use);
// nullptr with a log line when the built-in data is refused.
const LevelData* levelData() {
    if (const LevelData* data = LevelData::installed()) return data;
    LevelDataResult builtIn = LevelData::builtIn(garageCarCount());
    if (!builtIn.ok()) {
        ww::Log::error("The built-in level data is refused:\n", builtIn.error);
        return nullptr;
    }
    LevelData::install(std::move(*builtIn.data));
    return LevelData::installed();
}

// The shelf and the task marker answer to the level and speak through the hint bar.
void wireShelfAndMarker(Built& b, LevelHandler& level) {
    b.markerTask->levelHandlerScript = &level;
    b.markerTask->hintBar = b.hud.hintBar;
    b.markerTask->alertText = b.hud.alertText;
    b.markerTask->pointShelf = b.pointShelf;

    for (SceneObject* tool : b.hud.toolChoices) b.shelf->tools.emplace_back(tool);
    b.shelf->pointShelf = b.pointShelf;
    b.shelf->levelHandlerScript = &level;
    b.shelf->hintBar = b.hud.hintBar;
    b.shelf->alertText = b.hud.alertText;
}

void addJobGuide(const Built& b, LevelHandler& level) {
    auto& guide = level.object().addComponent<JobGuide>();
    guide.level = &level;
    guide.jobsPanel = b.hud.objectivePanel;
    guide.jobsProgress = b.hud.jobsProgressText;
    guide.hintBar = b.hud.hintBar;
    guide.alertText = b.hud.alertText;
    guide.toolHint = b.hud.toolHint;
    guide.toolHintText = b.hud.toolHintText;
    guide.pointer = b.pointShelf;
    guide.pointerAtShelf = layout().shelfPointerPosition();
    guide.checkpointBadge = b.hud.checkpointBadge;
    guide.checkpointText = b.hud.checkpointText;
}

void addToolHandling(Engine& e, Built& b, LevelHandler& level, soundManagerGamePlay& sound) {
    // The tool models the shelf hands out are those of the right hand, which
    // holds the tool once the pick-up is over.
    const auto handTools = [](const Mechanic& m) {
        std::array<SceneObject*, 6> tools{};
        if (SceneObject* hand = m.root->findInChildren("RightHandTool"))
            for (std::size_t i = 0; i < tools.size(); ++i) tools[i] = hand->child(i);
        return tools;
    };
    buildToolHandling(e, {.canvas = b.hud.canvas,
                          .shelfButtons = b.hud.toolChoices,
                          .maleTools = handTools(b.male),
                          .femaleTools = handTools(b.female),
                          .level = &level,
                          .sound = &sound,
                          .car = &b.car});
}

// The objective's text, and the held panel as tall as its marked list needs
// (under the level's own line, a heading line and one per job).
void showObjective(const Built& b, const LevelData& data) {
    if (MyGameConstants::currentLevel < 0 || MyGameConstants::currentLevel >= LevelData::kLevelCount) return;
    const auto& model = data.level(MyGameConstants::currentLevel);
    b.hud.objectiveText->setText(model.objText);
    if (auto* rect = b.hud.objectivePanel->getComponent<ww::RectTransform>())
        rect->sizeDelta.y = 260.0f + 22.0f * static_cast<float>(model.tasksFlow.size() + 1);
}

// Everything but the level controller, which comes last.
void buildGarageAndHud(Engine& e, Built& b, soundManagerGamePlay*& sound) {
    b.car = art::makeCarMaterials();
    buildGarage(e);
    buildCars(e, b);
    buildPositions(e, b);
    buildMarker(e, b);
    buildShelf(e, b);
    buildCameras(e, b);
    buildHud(e, b.hud);
    // Before the mechanics are wired: they and the test drive look it up.
    sound = &buildSoundManager(e);
    b.male = buildMechanic(e, art::Gender::Male);
    b.female = buildMechanic(e, art::Gender::Female);
    b.ui = &buildUi(e, b.hud, *sound);
    auto& lost = e.createObject("ControllerLostPause").addComponent<ControllerLostPause>();
    lost.pauseButton = b.hud.pauseButton ? b.hud.pauseButton->getComponent<ww::Button>() : nullptr;
    lost.pauseDialogue = b.hud.pauseDialogue;
    lost.note = b.hud.pauseNote;
}

}  // namespace

int garageCarCount() { return art::kGarageCarCount; }

void buildGamePlayScene(ww::Scene& scene) {
    Engine& e = scene.engine();
    const LevelData* data = levelData();
    // First, so that the facade registers with the advertising service before
    // tool handling takes over the rewarded-video events; once a facade
    // survives from an earlier scene, this copy removes itself.
    e.createObject(AdManager::kObjectName).addComponent<AdManager>();
    Built b;
    soundManagerGamePlay* sound = nullptr;
    buildGarageAndHud(e, b, sound);
    if (!data) {
        ww::Log::error("GamePlay: no valid level data, so no level is started");
        return;
    }
    // Created last: set-up runs when it is created and reaches into
    // everything above, which is awake by then.
    LevelHandler& level = buildLevelHandler(e, b, *data);
    b.ui->levelHandlerScript = &level;
    wireMechanic(b, b.male, level);
    wireMechanic(b, b.female, level);
    addPaintSprays(e, b.male);
    addPaintSprays(e, b.female);
    bindRepairButtons(b.hud, level);
    bindShortcuts(b.hud);
    buildTestDrive(e, layout(), b.car,
                   {.driveCar = b.driveCar,
                    .driveCam = b.driveCam,
                    .checkPoints = b.checkPoints,
                    .drivingControls = b.hud.drivingControls,
                    .level = &level,
                    .ui = b.ui,
                    .sound = sound});
    wireShelfAndMarker(b, level);
    addJobGuide(b, level);
    addToolHandling(e, b, level, *sound);
    showObjective(b, *data);
}

}  // namespace scenes
