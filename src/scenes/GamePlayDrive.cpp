/*
 * Builds the drivable part of the gameplay scene from one yard layout and the objects handed over
 * in DriveParts. buildTestDrive checks those objects and then runs the other builders in a fixed
 * order. The car comes before the parking spot and the reset button, since both look up its
 * VehicleController, and the parking spot comes before the course and the reset button, since both
 * keep a pointer to it. Clicks and presses reach their components through operation names bound as
 * strings.
 */
#include "scenes/GamePlayDrive.h"

#include "scenes/UiBuild.h"

#include "art/ArtObjects.h"
#include "art/CarArt.h"
#include "art/CarShape.h"
#include "art/GarageArt.h"
#include "art/UiSprites.h"
#include "art/YardArt.h"
#include "level/LevelHandler.h"
#include "level/backOnTrack.h"
#include "level/checkPointHandler.h"
#include "level/parkingSpot.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleTouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/TouchOnly.h"
#include "ui/soundManagerGamePlay.h"
#include "ui/uiHandler.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace scenes {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;

constexpr float kCarMass = 1200.0f;  // kg
// The chassis box starts this far above the ground: clear of the road, so
// only the raycast wheels touch it.
constexpr float kChassisClearance = 0.3f;
// The car is set down a little above the road and settles on its springs.
constexpr float kDropHeight = 0.1f;
// Checkpoint triggers: tall enough that the chassis passes through them
// whatever the suspension does, as wide as the gap between the gate posts.
constexpr float kGateTriggerHeight = 4.0f;
constexpr float kGateTriggerDepth = 1.2f;
// The parking trigger sits in the middle of the bay, so the car counts as
// parked once its nose is well inside, not when it brushes the entry line.
constexpr vec3 kParkingTriggerSize{2.6f, 3.0f, 1.2f};

const vec4 kPedalColour{0.16f, 0.32f, 0.55f, 1.0f};
const vec4 kBrakeColour{0.62f, 0.18f, 0.16f, 1.0f};

// Turns about the upward Y axis; a yaw of 90 degrees takes +Z to +X.
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), vec3(0.0f, 1.0f, 0.0f)); }

// Gives an index that is fit for the art tables. Without a level it is car 0, with no message; a
// number outside 0 to kGarageCarCount - 1 is logged and also becomes 0.
int levelCar(const LevelHandler* level) {
    const int car = level ? level->carNumber : 0;
    if (car >= 0 && car < art::kGarageCarCount) return car;
    ww::Log::error("GamePlay: no drivable car ", car, "; the test drive uses car 0's wheels");
    return 0;
}

void buildCar(Engine& e, const art::CarMaterials& materials, const art::YardLayout& yard,
              const DriveParts& p) {
    SceneObject& car = *p.driveCar;
    // Only the car gets the extra height; the CarStart marker made in buildBackOnTrack keeps the
    // layout's own position.
    car.transform().setPositionAndRotation(yard.carStart.position + vec3(0.0f, kDropHeight, 0.0f),
                                           yaw(yard.carStart.yawDegrees));
    // One index drives both the dimensions and the wheel models, so the physics and the visuals
    // describe the same car.
    const int design = levelCar(p.level);
    const art::CarDimensions d = art::carDimensions(design);

    auto& body = car.addComponent<ww::Rigidbody>();
    body.mass = kCarMass;
    body.angularDamping = 0.2f;

    SceneObject& chassis = e.createObject("Chassis", &car);
    SceneObject& colliderObject = e.createObject("ChassisCollider", &chassis);
    colliderObject.setTag("Player");
    auto& box = colliderObject.addComponent<ww::BoxCollider>();
    // Keeps the top of the art's box and moves only its underside to the clearance. With a centre
    // height of 0.8 and a height of 1.2 the top is 1.4, so the new box is 1.1 high around 0.85 and
    // spans 0.3 to 1.4. The top must lie above the clearance, or the height would not be positive.
    const float top = d.colliderCenter.y + 0.5f * d.colliderSize.y;
    box.center = {d.colliderCenter.x, 0.5f * (top + kChassisClearance), d.colliderCenter.z};
    box.size = {d.colliderSize.x, top - kChassisClearance, d.colliderSize.z};

    auto& vehicle = car.addComponent<ww::VehicleController>();
    vehicle.wheelRadius = d.wheelRadius;
    SceneObject& wheels = e.createObject("Wheels", &car);
    // The connection points use the controller's rest length as it is now, so a different length
    // has to be set before this loop. With a wheel centre at 0.35 and a rest length of 0.3, the
    // connection point is at 0.65.
    for (std::size_t i = 0; i < 4; ++i) {
        // A wheel hangs the suspension's rest length below its connection point.
        vehicle.wheelPositions[i] = d.wheelCentres[i] + vec3(0.0f, vehicle.suspensionRestLength, 0.0f);
        SceneObject& wheel = art::buildWheelVisual(e, &wheels, design, materials);
        wheel.transform().setLocalPosition(d.wheelCentres[i]);
        // The controller keeps the address of the model's transform, so the wheel objects must
        // exist for as long as it poses them.
        vehicle.wheelVisuals[i] = &wheel.transform();
    }
}

void buildCamera(const DriveParts& p) {
    auto& chase = p.driveCam->addComponent<ww::VehicleCamera>();
    // Follows the root object, because that is the one carrying the rigid body.
    chase.target = &p.driveCar->transform();
}

// Creates the checkpoints in driving order under the course object, so that child k is checkpoint
// k. Within each one the gate is made before the trigger, which fixes them as children 0 and 1.
// Adding an object between them would shift those positions.
void buildCourse(Engine& e, const art::YardLayout& yard, SceneObject& parking, const DriveParts& p) {
    const int total = static_cast<int>(yard.gates.size());
    for (int k = 0; k < total; ++k) {
        const art::YardPose& gate = yard.gates[static_cast<std::size_t>(k)];
        SceneObject& checkpoint = e.createObject("CheckPoint" + std::to_string(k), p.checkPoints);
        checkpoint.transform().setPositionAndRotation(gate.position, yaw(gate.yawDegrees));
        // Numbers are zero-based in the code and one-based on the gate: the first has
        // currentNumber 0 and is built with 1.
        art::buildCheckpointGate(e, &checkpoint, k + 1);

        SceneObject& trigger = e.createObject("Trigger", &checkpoint);
        auto& volume = trigger.addComponent<ww::BoxCollider>();
        // A trigger reports the car passing through it without blocking it.
        volume.isTrigger = true;
        // Half the height puts the bottom of the box on the ground: 4 high around 2 spans 0 to 4.
        volume.center = {0.0f, 0.5f * kGateTriggerHeight, 0.0f};
        // Narrower than the gate by 0.3 on each side.
        volume.size = {art::kGateWidth - 0.6f, kGateTriggerHeight, kGateTriggerDepth};
        auto& handler = trigger.addComponent<checkPointHandler>();
        handler.totalCheckPoints = total;
        handler.ParkingSpot = &parking;
        handler.currentNumber = k;
        handler.uiHandlerScript = p.ui;
        handler.soundHandler = p.sound;
        // The next two checkpoints are always in sight.
        checkpoint.setActive(k < 2);
    }
}

// Must run after buildCar, or the lookup of the car's controller below finds none. The spot is
// returned so that the checkpoints and the reset button can point to it.
SceneObject& buildParking(Engine& e, const art::YardLayout& yard, const DriveParts& p) {
    SceneObject& spot = e.createObject("ParkingSpot");
    spot.transform().setPositionAndRotation(yard.parking.position, yaw(yard.parking.yawDegrees));
    auto& volume = spot.addComponent<ww::BoxCollider>();
    volume.isTrigger = true;
    volume.center = {0.0f, 0.5f * kParkingTriggerSize.y, 0.0f};
    volume.size = kParkingTriggerSize;
    auto& handler = spot.addComponent<parkingSpot>();
    handler.levelHandlerScript = p.level;
    handler.car = p.driveCar->getComponent<ww::VehicleController>();
    art::buildParkingSpotVisual(e, &spot);
    // Switches off the markings and the trigger together, so the bay cannot register the car until
    // the spot is activated.
    spot.setActive(false);
    return spot;
}

// Pedals on the right, steering arrows on the left, as a thumb reaches them.
void buildControls(Engine& e, const DriveParts& p) {
    SceneObject& panel = *p.drivingControls;
    // One component receives the input of all four buttons; each table row names the pair of its
    // operations to call.
    auto& touch = panel.addComponent<ww::VehicleTouchControls>();
    const art::UiSprites& sprites = art::uiSprites();
    struct Control {
        const char* name;
        const char* label;
        vec2 anchor, position;
        const ww::SpritePtr* glyph;  // drawn over the button, or none
        vec4 colour;
        const char *down, *up;
    };
    // Positions are offsets from the bottom corners. Buttons are 160 wide and 180 apart, which
    // leaves 20 between them: GO covers 40 to 200 from the right edge and BRAKE 220 to 380.
    const Control controls[] = {
        {"AccelerateButton",
         "GO",
         {1.0f, 1.0f},
         {-40.0f, -40.0f},
         nullptr,
         kPedalColour,
         "accelerateDown",
         "accelerateUp"},
        {"BrakeButton",
         "BRAKE",
         {1.0f, 1.0f},
         {-220.0f, -40.0f},
         nullptr,
         kBrakeColour,
         "brakeDown",
         "brakeUp"},
        {"LeftButton",
         "",
         {0.0f, 1.0f},
         {40.0f, -40.0f},
         &sprites.arrowLeft,
         kPedalColour,
         "leftDown",
         "leftUp"},
        {"RightButton",
         "",
         {0.0f, 1.0f},
         {220.0f, -40.0f},
         &sprites.arrowRight,
         kPedalColour,
         "rightDown",
         "rightUp"},
    };
    for (const Control& c : controls) {
        SceneObject& button = ui::button(e, panel, c.name, c.label, c.anchor, c.position, {160.0f, 160.0f},
                                         sprites.roundButton, c.colour);
        if (c.glyph) ui::image(ui::fill(e, button, "Glyph", 36.0f), *c.glyph);
        // The arrow keys and the triggers drive too; the pedals are drawn for touch alone.
        button.addComponent<ww::TouchOnly>();
        auto* b = button.getComponent<ww::Button>();
        // Press and release are bound separately because these controls act while held; without
        // the second binding a pedal would stay down after the finger lifts.
        b->onPress.push_back(ww::UIBinding::to(touch, c.down));
        b->onRelease.push_back(ww::UIBinding::to(touch, c.up));
    }
}

// Always on screen in the drive, for every kind of player: its action (key B
// or the gamepad's Back unless rebound) works it too.
void buildBackOnTrack(Engine& e, const art::YardLayout& yard, SceneObject& parking, const DriveParts& p) {
    // The car drives away from its starting pose, so a separate object that stays there keeps it
    // for the reset.
    SceneObject& start = e.createObject("CarStart");
    start.transform().setPositionAndRotation(yard.carStart.position, yaw(yard.carStart.yawDegrees));
    SceneObject& button =
        ui::button(e, *p.drivingControls, "BackOnTrackButton", "Back on track", {0.5f, 1.0f}, {0.0f, -40.0f},
                   {230.0f, 64.0f}, art::uiSprites().pillButton, kPedalColour);
    auto& reset = button.addComponent<backOnTrack>();
    // Finds the controller only because buildCar has already added it.
    reset.car = p.driveCar->getComponent<ww::VehicleController>();
    reset.checkPoints = p.checkPoints;
    reset.ParkingSpot = &parking;
    reset.carStart = &start.transform();
    button.getComponent<ww::Button>()->onClick.push_back(ww::UIBinding::to(reset, "backOnTrackClicked"));
    button.addComponent<ww::ButtonShortcut>().action = "back_on_track";
}

}  // namespace

void buildTestDrive(Engine& e, const art::GarageLayout& garage, const art::CarMaterials& materials,
                    const DriveParts& parts) {
    // Checked before anything is created, so a refused call leaves no half-built yard behind. The
    // level, the interface and the sound manager are not required here.
    if (!parts.driveCar || !parts.driveCam || !parts.checkPoints || !parts.drivingControls) {
        ww::Log::error(
            "GamePlay: the test drive needs the drive car, its camera, the course object and the "
            "driving controls; no test drive is built");
        return;
    }
    // The caller's parts are const; the copy is what lets a missing sound manager be filled in for
    // the builders below.
    DriveParts p = parts;
    if (!p.sound) {
        const std::vector<soundManagerGamePlay*> found = e.findAll<soundManagerGamePlay>(true);
        // Stays null when the scene has no sound manager, and the checkpoints are then given null.
        p.sound = found.empty() ? nullptr : found.front();
    }
    const art::YardLayout yard = art::YardLayout::standard(garage);
    art::buildYard(e, nullptr, yard);
    buildCar(e, materials, yard, p);
    buildCamera(p);
    // Built ahead of the course although it comes last in the drive, because each checkpoint
    // stores its address.
    SceneObject& parking = buildParking(e, yard, p);
    buildCourse(e, yard, parking, p);
    buildControls(e, p);
    buildBackOnTrack(e, yard, parking, p);
}

}  // namespace scenes
