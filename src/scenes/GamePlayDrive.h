#pragma once
// The test drive of the gameplay scene: the yard beyond the garage door, the
// course of checkpoints, the parking spot, the drivable car with its chase
// camera and the on-screen driving buttons. The scene builder creates the
// empty drive car (holding the drive bodies), its camera object, the course
// object and the driving-controls group; this fills them in and wires them
// to the level controller, the interface and the sound manager.
//
// Hierarchies it builds:
//   DriveCar   Rigidbody + VehicleController, at the yard's car start
//   ├ 0..4     drive bodies (from the scene builder, one shown per level)
//   ├ "Chassis" └ "ChassisCollider"  box collider, tag "Player" (two levels
//   │                               below the rigid body: the parking spot relies on it)
//   └ "Wheels"  four wheel models of the level's car, posed by the controller
//   CheckPoints   child k = checkpoint k: 0 its gate, 1 "Trigger" (tall box
//                 across the road + checkPointHandler); 0 and 1 shown
//   ParkingSpot   inactive: trigger + parkingSpot, 0 the bay's markings
//
// Call it after the level controller is set up: the wheels and the car's
// suspension points follow the level's car (LevelHandler::carNumber).

namespace art {
struct CarMaterials;
struct GarageLayout;
}  // namespace art

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

class LevelHandler;
class soundManagerGamePlay;
class uiHandler;

namespace scenes {

struct DriveParts {
    ww::SceneObject* driveCar = nullptr;
    ww::SceneObject* driveCam = nullptr;
    ww::SceneObject* checkPoints = nullptr;
    ww::SceneObject* drivingControls = nullptr;
    LevelHandler* level = nullptr;
    uiHandler* ui = nullptr;
    // The scene's sound manager; when not given, the one already built in the scene.
    soundManagerGamePlay* sound = nullptr;
};

void buildTestDrive(ww::Engine& e, const art::GarageLayout& garage, const art::CarMaterials& materials,
                    const DriveParts& parts);

}  // namespace scenes
