/*
 * Calls parkingSpot's trigger entry directly and steps frames at a sixtieth of a second, to tell
 * what happens on entry from what happens later. The level is reported at once; about half a
 * second on, the body turns kinematic, the driver's input goes off and the spot hides. buildSpot
 * has to come first, as it loads the level and sets the objects that the other helpers use.
 */
#include "level/parkingSpot.h"

#include "level/LevelTestScene.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Rigidbody.h"
#include "state/MyPlayerPrefs.h"

#include <string>
#include <vector>

namespace leveltest {
namespace {

// The parking spot and a drivable car (rigid body and vehicle controller on
// the car, its collider on car -> chassis -> collider) in the level garage.
class ParkingSpot : public LevelScene {
protected:
    // The flow is given as task numbers, 7 being the test drive. With colliderOnCarItself the
    // collider sits on the car, which has no two levels above it, so the climb to a rigid body
    // fails.
    void buildSpot(std::vector<std::int32_t> flow, bool colliderOnCarItself = false) {
        load(LevelSetup{std::move(flow)});
        ww::SceneObject& car = engine.createObject("Car");
        car.transform().setPosition({50.0f, 0.0f, 50.0f});  // entries come from the test alone
        body = &car.addComponent<ww::Rigidbody>();
        // Without this the body could fall while the frames run, as there is no ground under it
        // here.
        body->useGravity = false;
        vehicle = &car.addComponent<ww::VehicleController>();
        ww::SceneObject& chassis = engine.createObject("Chassis", &car);
        ww::SceneObject& holder =
            colliderOnCarItself ? car : engine.createObject("ChassisCollider", &chassis);
        holder.setTag("Player");
        carCollider = &holder.addComponent<ww::BoxCollider>();

        spotObject = &engine.createObject("ParkingSpot");
        spotObject->addComponent<ww::BoxCollider>().isTrigger = true;
        spot = &spotObject->addComponent<parkingSpot>();
        spot->levelHandlerScript = level;
        spot->car = vehicle;
    }
    void enter(const std::string& tag = "Player") {
        const std::string kept = carCollider->object().tag();
        carCollider->object().setTag(tag);
        ww::Lifecycle::triggerEnter(*spot, *carCollider);
        // Puts the old tag back, so an entry as the mechanic leaves the car tagged as before.
        carCollider->object().setTag(kept);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame(1.0 / 60.0);
    }
    // Needs both halves. A false answer only says that at least one is missing, which is why some
    // tests also check the two flags singly.
    bool frozen() const { return body->isKinematic() && !vehicle->driverInput; }

    ww::Rigidbody* body = nullptr;
    ww::VehicleController* vehicle = nullptr;
    ww::Collider* carCollider = nullptr;
    ww::SceneObject* spotObject = nullptr;
    parkingSpot* spot = nullptr;
};

TEST_F(ParkingSpot, EnteringCompletesTheLevelAtOnceAndFreezesTheCarHalfASecondLater) {
    buildSpot({7});

    enter();

    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 1);
    EXPECT_FALSE(frozen());
    frames(28);  // 0.47 s
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(spotObject->activeSelf());
    // 28 + 3 = 31 frames, so the two looks lie on either side of the half second.
    frames(3);  // 0.52 s
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(vehicle->driverInput);
    EXPECT_FALSE(spotObject->activeSelf());
}

TEST_F(ParkingSpot, ASecondEntryBeforeTheSpotHidesReportsNothingMore) {
    // With the drive not last, a second report would show as a second task done.
    buildSpot({7, 1});
    enter();
    ASSERT_EQ(level->completedTasks, 1);
    frames(18);  // 0.3 s

    enter();

    EXPECT_EQ(level->completedTasks, 1);
    EXPECT_EQ(level->currenTaskNumber, TaskCode::wheelRepair);
    EXPECT_FALSE(levelComplete->activeSelf());
    // 18 + 13 = 31 frames since the first entry but only 13 since the second, so the freeze still
    // counts from the first one.
    frames(13);
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(spotObject->activeSelf());
}

TEST_F(ParkingSpot, TheMechanicNeverCounts) {
    buildSpot({7});

    enter("MyPlayer");
    // A full second, twice the delay, so a late freeze would have shown by now.
    frames(60);

    EXPECT_EQ(level->completedTasks, 0);
    EXPECT_FALSE(levelComplete->activeSelf());
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(spotObject->activeSelf());
}

TEST_F(ParkingSpot, ACarWithoutABodyTwoLevelsUpIsLoggedAndStillStopsResponding) {
    buildSpot({7}, /*colliderOnCarItself=*/true);

    enter();
    frames(31);

    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_TRUE(ww::Log::contains("no rigid body two levels above the car's collider"));
    // Only the rigid body is found by climbing from the collider. The vehicle was set on the spot
    // directly, so its input still goes off and the spot still hides.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(vehicle->driverInput);
    EXPECT_FALSE(spotObject->activeSelf());
}

}  // namespace
}  // namespace leveltest
