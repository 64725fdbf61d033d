/*
 * Plays level 0 in the real gameplay scene, mostly through the keys a player has, and checks the
 * test drive from its wiring to its end. The fixture loads the level, steps the engine at a fixed
 * rate and polls for conditions; a RoadDriver turns the car's pose and speed into arrow keys. A
 * test must call load() before any other helper, since that fills the pointers they share. Some
 * steps are shortened by moving the mechanic straight to a marker or by reporting a job done
 * directly. The second fixture adds the steps of a whole level, which the pause test chains
 * together.
 */
#include "scenes/GamePlayDrive.h"

#include "art/GarageArt.h"
#include "art/YardArt.h"
#include "bot/RoadDriver.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/checkPointHandler.h"
#include "level/parkingSpot.h"
#include "level/shelfHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleTouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using ww::Key;

// Game time per step. The tests count in this time and not in real time, so a slow machine sees
// the same frames.
constexpr double kFrame = 1.0 / 60.0;

// The constructor only prepares the scene, preferences, statics and random seed. Loading is left
// to load(), so that a test can start the level over several times with one engine.
class GamePlayDrive : public ::testing::Test {
protected:
    GamePlayDrive() {
        LevelData::uninstall();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        // A fixed seed, so that whatever the scene draws at random comes out the same in each run.
        ww::Random::seed(3);
        ww::Log::clearRecent();
    }
    ~GamePlayDrive() override { LevelData::uninstall(); }

    // Level 0 (wheel repair, then the test drive) loaded.
    void load() {
        // The level is chosen before the scene is built. The pointers taken below belong to the
        // scene just loaded, so a second load() has to replace them all, and a pointer kept from
        // before it must not be used.
        MyGameConstants::currentLevel = 0;
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->taskFlowArr, (std::vector<TaskCode>{TaskCode::wheelRepair, TaskCode::testDrive}));
        ui = level->uiHandlerScript.get();
        car = level->driveCar->getComponent<ww::VehicleController>();
        ASSERT_NE(car, nullptr);
        // The parking spot is switched off until the drive calls for it, so an ordinary search for
        // active objects would miss it.
        parking = engine.findIncludingInactive("ParkingSpot");
        ASSERT_NE(parking, nullptr);
    }

    bool runUntil(const std::function<bool()>& done, double seconds) {
        // The condition is checked before each frame and once more after the last. If it already
        // holds, no frame runs at all. It is called once a frame, so a condition may also do work,
        // as the driving ones do when they set the keys. A condition that is false throughout
        // simply lets the time pass.
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            engine.frame(kFrame);
        }
        return done();
    }
    // Only changes the key's state; the game sees it in the next frame. A key stays down until
    // this is called with false.
    void hold(Key key, bool held) {
        if (held)
            engine.input().pressKey(key);
        else
            engine.input().releaseKey(key);
    }

    // The wheel job is done and the mechanic walks into the driving marker.
    void startTheDrive() {
        // Reports the wheel job as done without playing it, which moves the level on to the test
        // drive. Calling this after the job was really played would report one job too many.
        level->taskCompleted();
        ASSERT_EQ(level->currenTaskNumber, TaskCode::testDrive);
        ww::SceneObject* marker = level->newPosition.get();
        ASSERT_NE(marker, nullptr);
        // He is put on the marker rather than walked there; the game then needs some frames to
        // notice him and bring out the car.
        level->myPlayer->transform().setPosition(marker->transform().position());
        ASSERT_TRUE(runUntil([&] { return level->driveCar->activeSelf(); }, 2.0));
    }

    // The engine owns the scene; the pointers below only look into it and are null until load().
    ww::Engine engine;
    LevelHandler* level = nullptr;
    uiHandler* ui = nullptr;
    ww::VehicleController* car = nullptr;
    ww::SceneObject* parking = nullptr;
};

using bot::RoadDriver;

TEST_F(GamePlayDrive, TheCourseTheCarAndTheControlsAreWiredForTheDrive) {
    load();
    // The count comes from the yard's layout, so the wiring checks follow it if gates are added or
    // removed.
    const std::size_t gates = art::YardLayout::standard(art::GarageLayout{}).gates.size();
    ww::SceneObject& course = *level->checkPoints;
    EXPECT_EQ(course.parentObject(), nullptr);
    EXPECT_FALSE(course.activeSelf());
    ASSERT_EQ(course.transform().childCount(), gates);
    for (std::size_t k = 0; k < gates; ++k) {
        SCOPED_TRACE(k);
        ww::SceneObject& checkpoint = *course.child(k);
        // Before the drive only checkpoints 0 and 1 are switched on.
        EXPECT_EQ(checkpoint.activeSelf(), k < 2);
        // The handler must sit on a direct child, not on the checkpoint itself: the first search
        // finds nothing, the second finds it below, and its parent must be the checkpoint.
        EXPECT_EQ(checkpoint.getComponent<checkPointHandler>(), nullptr);
        auto* handler = checkpoint.getComponentInChildren<checkPointHandler>(true);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->object().parentObject(), &checkpoint);
        EXPECT_EQ(handler->currentNumber, static_cast<int>(k));
        EXPECT_EQ(handler->totalCheckPoints, static_cast<int>(gates));
        EXPECT_EQ(handler->ParkingSpot.get(), parking);
        EXPECT_TRUE(handler->uiHandlerScript && handler->soundHandler);
        ASSERT_NE(handler->object().getComponent<ww::Collider>(), nullptr);
        EXPECT_TRUE(handler->object().getComponent<ww::Collider>()->isTrigger);
    }

    EXPECT_FALSE(parking->activeSelf());
    auto* spot = parking->getComponent<parkingSpot>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->levelHandlerScript.get(), level);
    EXPECT_EQ(spot->car.get(), car);
    EXPECT_TRUE(parking->getComponent<ww::Collider>()->isTrigger);

    // The collider the triggers see: tagged "Player", two levels below the body.
    ww::Collider* chassis = nullptr;
    // Inactive objects are included because the car comes out only when the drive starts.
    for (ww::Collider* c : engine.findAll<ww::Collider>(true))
        if (c->object().compareTag("Player")) chassis = c;
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(chassis->transform().parent()->parent(), &level->driveCar->transform());
    EXPECT_NE(level->driveCar->getComponent<ww::Rigidbody>(), nullptr);
    EXPECT_EQ(level->driveCam->getComponent<ww::VehicleCamera>()->target.get(),
              &level->driveCar->transform());

    // Each on-screen button holds its control while pressed.
    auto& touch = engine.service<ww::VehicleTouchInput>();
    struct Binding {
        const char* button;
        // A pointer to the member, so that one loop can check each button against its own flag.
        bool ww::VehicleTouchInput::*held;
    };
    for (const Binding b : {Binding{"AccelerateButton", &ww::VehicleTouchInput::accelerate},
                            Binding{"BrakeButton", &ww::VehicleTouchInput::brake},
                            Binding{"LeftButton", &ww::VehicleTouchInput::left},
                            Binding{"RightButton", &ww::VehicleTouchInput::right}}) {
        SCOPED_TRACE(b.button);
        ww::SceneObject* o = engine.findIncludingInactive(b.button);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parentObject(), level->controls2.get());
        auto* button = o->getComponent<ww::Button>();
        // Runs the button's bindings directly, with no pointer or frame involved: this checks what
        // the button is wired to, not whether it can be hit on screen.
        ww::invokeBindings(button->onPress, *o);
        EXPECT_TRUE(touch.*b.held);
        ww::invokeBindings(button->onRelease, *o);
        EXPECT_FALSE(touch.*b.held);
    }
}

TEST_F(GamePlayDrive, DrivingThroughEveryCheckpointIntoTheSpotCompletesTheLevel) {
    load();
    startTheDrive();
    ASSERT_TRUE(level->checkPoints->activeSelf());
    EXPECT_FALSE(level->myPlayer->activeSelf());
    EXPECT_TRUE(level->controls2->activeSelf());

    // The driver gets the same standard layout that the course was checked against, so it steers
    // for the gates that are in the scene.
    RoadDriver driver(art::YardLayout::standard(art::GarageLayout{}));
    const ww::Transform& carTransform = level->driveCar->transform();
    int passedInOrder = 0;
    bool outOfOrder = false;
    const bool parked = runUntil(
        [&] {
            // Keys are worked out anew in each frame from where the car is now, and they act in
            // the frame that follows the check.
            const RoadDriver::Keys k = driver.step(carTransform, car->speedKmh());
            hold(Key::Up, k.up);
            hold(Key::Down, k.down);
            hold(Key::Left, k.left);
            hold(Key::Right, k.right);
            // Follows the game's counter only in steps of one. Should it jump from 1 to 3, this
            // stays at 1, since 3 is not 2, and the check for 5 below fails.
            if (MyGameConstants::checkPointsPassed == passedInOrder + 1) ++passedInOrder;
            // Gathered over all frames, because the alert's text may have changed again by the
            // end.
            outOfOrder |= ui->alertText->text() == "Please pass the previous checkpoint first";
            return ui->levelCompleteDialogue->activeSelf();
        },
        120.0);
    const glm::vec3 at = carTransform.position();
    ASSERT_TRUE(parked) << "car at (" << at.x << ", " << at.z << ") after "
                        << MyGameConstants::checkPointsPassed << " checkpoints";

    EXPECT_EQ(passedInOrder, 5);
    EXPECT_FALSE(outOfOrder);
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 1);
    // The drive is the second job of this level, so its tick has index 1.
    EXPECT_TRUE(ui->tick[1]->activeSelf());
    // The last driving step may have left keys down, and they would go on acting in the frames
    // below.
    for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) hold(key, false);
    // The level-complete video holds the scene until the player closes it.
    auto& ads = engine.service<ww::AdService>();
    // The video can be closed only once skipping is offered, so the test waits for that first.
    ASSERT_TRUE(runUntil([&] { return ads.fullScreenAd() && ads.fullScreenAd()->skipAvailable; }, 2.0));
    ASSERT_TRUE(ads.closeFullScreenAd());
    ASSERT_TRUE(runUntil([&] { return !parking->activeSelf(); }, 1.0));
    // After the level the car is held in two ways: physics no longer moves it and it takes no
    // driver input.
    EXPECT_TRUE(level->driveCar->getComponent<ww::Rigidbody>()->isKinematic());
    EXPECT_FALSE(car->driverInput);
}

}  // namespace

namespace {

// Heading in radians about the vertical axis: 0 when facing +z, a quarter turn when facing +x. The
// expected heading in the test below is worked out with the same order of arguments.
float yawOf(const ww::Transform& t) {
    const glm::vec3 f = t.forward();
    return std::atan2(f.x, f.z);
}

}  // namespace

TEST_F(GamePlayDrive, BackOnTrackPutsTheCarAtTheLastCheckpointFacingTheNextASecondAfterThePress) {
    load();
    startTheDrive();
    RoadDriver driver(art::YardLayout::standard(art::GarageLayout{}));
    const ww::Transform& carTransform = level->driveCar->transform();
    auto drive = [&](const RoadDriver::Keys& k) {
        hold(Key::Up, k.up);
        hold(Key::Down, k.down);
        hold(Key::Left, k.left);
        hold(Key::Right, k.right);
    };
    ASSERT_TRUE(runUntil(
        [&] {
            drive(driver.step(carTransform, car->speedKmh()));
            // With two checkpoints passed, the last one is child 1 and the next one is child 2;
            // the checks below rest on that.
            return MyGameConstants::checkPointsPassed == 2;
        },
        60.0));
    drive({.up = true, .left = true});  // off the road
    runUntil([] { return false; }, 2.0);
    drive({});

    // The key is down for a single frame. About 0.82 seconds later the car must still be away, and
    // 0.4 seconds after that, at about 1.22, it must be back, so the one-second delay is held from
    // both sides.
    hold(Key::B, true);
    engine.frame(kFrame);
    hold(Key::B, false);
    runUntil([] { return false; }, 0.8);
    EXPECT_GT(glm::distance(carTransform.position(), level->checkPoints->child(1)->transform().position()),
              2.0f)
        << "not back before the second is up";
    runUntil([] { return false; }, 0.4);

    const glm::vec3 gate = level->checkPoints->child(1)->transform().position();
    const glm::vec3 next = level->checkPoints->child(2)->transform().position();
    // Measured on the ground only, since the car's origin and the checkpoint's need not be at the
    // same height.
    EXPECT_LT(glm::length(glm::vec2(carTransform.position().x - gate.x, carTransform.position().z - gate.z)),
              0.5f);
    // The tolerance of 0.1 radians is a little under 6 degrees.
    EXPECT_NEAR(yawOf(carTransform), std::atan2(next.x - gate.x, next.z - gate.z), 0.1f);
    EXPECT_LT(std::abs(car->speedKmh()), 3.0f);

    const bool parked = runUntil(
        [&] {
            // The same driver carries on with what it knew before the car was moved, and has to
            // bring it to the spot from there.
            drive(driver.step(carTransform, car->speedKmh()));
            return ui->levelCompleteDialogue->activeSelf();
        },
        120.0);
    drive({});
    EXPECT_TRUE(parked) << "the drive goes on from there";
}

namespace {

// The player's keys for what the level needs at each step: the objective's
// OK, the shelf's tool, the tool button held through a job, the pause and
// its Resume.
class GamePlayPhases : public GamePlayDrive {
protected:
    // One frame with the key down and one after its release, so that the next tap of the same key
    // counts as a new press.
    void tap(Key key) {
        hold(key, true);
        engine.frame(kFrame);
        hold(key, false);
        engine.frame(kFrame);
    }
    void takeTheObjective() {
        ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 20.0));
        tap(Key::Enter);
        ASSERT_TRUE(runUntil([&] { return !ui->ObjectiveDialogue->activeSelf(); }, 3.0));
    }
    void standAtTheShelf() {
        level->myPlayer->transform().setPosition(level->pickingUpPosition->position());
        // The tools showing is the sign that the shelf has noticed him; only then does a number
        // key take one.
        ASSERT_TRUE(runUntil([&] { return tools()->activeSelf(); }, 3.0));
    }
    void beginTheWheelJob() {
        // Needs the mechanic at the shelf. The tool is taken before he is moved to the job's
        // marker, and the wait ends once the repair has begun and he has been put in place.
        tap(Key::Num1);
        ASSERT_EQ(MyGameConstants::toolInHand, 1);
        level->myPlayer->transform().setPosition(level->newPosition->transform().position());
        ASSERT_TRUE(runUntil([&] { return level->repairingModeOn && level->rePosition; }, 3.0));
    }
    bool finishTheJobWithTheToolKey() {
        hold(Key::E, true);
        // Made for the level's first job: with one task already completed it returns true at once,
        // without running a frame. It returns a result instead of asserting, so each caller
        // decides how serious a failure is.
        const bool done = runUntil([&] { return level->completedTasks == 1; }, 30.0);
        hold(Key::E, false);
        return done;
    }
    // P, the pause's video to its end, then Enter on Resume (the first arrow
    // shows the focus on it) and the count back in.
    void pauseAndResume() {
        tap(Key::P);
        ASSERT_TRUE(ui->PauseDialogue->activeSelf());
        auto& ads = engine.service<ww::AdService>();
        // Tried in each frame: true when no video is up, or as soon as closing one succeeds.
        ASSERT_TRUE(runUntil([&] { return !ads.fullScreenAd() || ads.closeFullScreenAd(); }, 10.0));
        engine.frame(kFrame);
        tap(Key::Down);
        tap(Key::Enter);
        ASSERT_FALSE(ui->PauseDialogue->activeSelf());
        // The dialog closing is not enough: the count back in comes after it, and the level's
        // timer runs again only when that is over.
        ASSERT_TRUE(runUntil([&] { return ui->startTimer; }, 6.0)) << "counted back in";
    }
    // How far `key` held for `seconds` moves `object`, on the ground.
    float movedBy(Key key, const ww::SceneObject& object, double seconds) {
        const glm::vec3 before = object.transform().position();
        hold(key, true);
        runUntil([] { return false; }, seconds);
        hold(key, false);
        const glm::vec3 after = object.transform().position();
        // The straight distance between start and end, not the length of the path. The key is
        // released with no frame in between, so coasting afterwards is not included.
        return glm::length(glm::vec2(after.x - before.x, after.z - before.z));
    }
    // Looked up anew each time, as loading the level again replaces the shelf.
    ww::SceneObject* tools() { return engine.findFirst<shelfHandler>()->tools.front().get(); }
};

// A pause at any point of a level leaves the player able to go on from
// where he was once the count back in is over.
TEST_F(GamePlayPhases, APauseAtAnyPointLeavesThePlayerAbleToGoOn) {
    struct Phase {
        const char* name;
        std::function<void()> reach;   // from the phase before
        std::function<void()> goesOn;  // after the resume
    };
    auto walks = [this] {
        EXPECT_TRUE(level->controls1->activeSelf()) << "the walking controls are shown";
        EXPECT_GT(movedBy(Key::W, *level->myPlayer, 1.5), 0.5f) << "W walks the mechanic";
    };
    // The order matters: each phase is reached from where the one before it left the game, so a
    // new one must fit between its neighbours.
    const Phase phases[] = {
        {"walking", [this] { takeTheObjective(); }, walks},
        {"at the shelf", [this] { standAtTheShelf(); },
         [this] {
             tap(Key::Num1);
             EXPECT_EQ(MyGameConstants::toolInHand, 1) << "the shelf still gives its tools";
         }},
        {"in repair", [this] { beginTheWheelJob(); },
         [this] { EXPECT_TRUE(finishTheJobWithTheToolKey()) << "the tool key works the job"; }},
        {"walking to the driving marker",
         [this] {
             ASSERT_TRUE(finishTheJobWithTheToolKey());
             ASSERT_EQ(level->currenTaskNumber, TaskCode::testDrive);
             // Off the working position, so the walk is not held in place.
             runUntil([] { return false; }, 0.5);
         },
         walks},
        {"driving",
         [this] {
             // The wheel job was really played by now, so this only enters the marker;
             // startTheDrive would report a job done a second time.
             level->myPlayer->transform().setPosition(level->newPosition->transform().position());
             ASSERT_TRUE(runUntil([&] { return level->driveCar->activeSelf(); }, 2.0));
         },
         [this] {
             EXPECT_TRUE(level->controls2->activeSelf()) << "the driving controls are shown";
             EXPECT_FALSE(level->controls1->activeSelf());
             EXPECT_GT(movedBy(Key::Up, *level->driveCar, 2.0), 1.0f) << "Up drives the car";
         }},
        // Parked, the level is over: P opens no pause over its dialog.
        {"parked",
         [this] {
             RoadDriver driver(art::YardLayout::standard(art::GarageLayout{}));
             const bool parked = runUntil(
                 [&] {
                     const RoadDriver::Keys k = driver.step(level->driveCar->transform(), car->speedKmh());
                     hold(Key::Up, k.up);
                     hold(Key::Down, k.down);
                     hold(Key::Left, k.left);
                     hold(Key::Right, k.right);
                     return ui->levelCompleteDialogue->activeSelf();
                 },
                 120.0);
             for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) hold(key, false);
             ASSERT_TRUE(parked);
         },
         [this] {
             EXPECT_TRUE(ui->levelCompleteDialogue->activeSelf());
             EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 1);
         }},
    };
    // Every row starts the level afresh and replays the phases up to its own, pausing only in the
    // last: row 2 walks, goes to the shelf, begins the repair and then pauses. No pause can
    // therefore hide the effect of another.
    for (std::size_t row = 0; row < std::size(phases); ++row) {
        SCOPED_TRACE(phases[row].name);
        // The fixture's constructor did this for the first row only. Preferences, statics and seed
        // are set again before load(), so no coins, progress or tool carry over from the row
        // before.
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        ww::Random::seed(3);
        load();
        // An ASSERT inside a phase leaves only that function, so the failure is checked before
        // each further phase and again after the loop.
        for (std::size_t k = 0; k <= row && !HasFatalFailure(); ++k) phases[k].reach();
        if (HasFatalFailure()) return;
        if (ui->levelCompleteDialogue->activeSelf()) {
            tap(Key::P);
            EXPECT_FALSE(ui->PauseDialogue->activeSelf());
        } else {
            pauseAndResume();
        }
        if (HasFatalFailure()) return;
        phases[row].goesOn();
    }
}

// Time's up during the drive: the car no longer answers the keys, and
// parking it anyway neither ticks the drive off nor opens the next level.
TEST_F(GamePlayPhases, AfterTimesUpTheCarNoLongerDrivesAndParkingUnlocksNothing) {
    load();
    takeTheObjective();
    startTheDrive();
    // Shows that the car does answer before the time is up; without this, the car standing still
    // later would prove nothing.
    ASSERT_GT(movedBy(Key::Up, *level->driveCar, 1.0), 0.5f);
    runUntil([] { return false; }, 2.0);  // rolls to a stop
    // Read with the same default as at the end, so the two values also agree if no coins were ever
    // stored.
    const int coins = ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins);
    // Puts the countdown at its end instead of waiting it out; the next frames make the level
    // fail.
    ui->timepassed = 0.0f;  // the countdown's last second
    ASSERT_TRUE(runUntil([&] { return ui->levelFailDialogue->activeSelf(); }, 2.0));
    // The video offered with the dialog, watched and closed: the keys are the player's again.
    auto& ads = engine.service<ww::AdService>();
    // First wait for the video to appear. The second wait also passes when there is none, so on
    // its own it could end before the video had come up.
    ASSERT_TRUE(runUntil([&] { return ads.fullScreenAd().has_value(); }, 2.0));
    ASSERT_TRUE(runUntil([&] { return !ads.fullScreenAd() || ads.closeFullScreenAd(); }, 40.0));
    engine.frame(kFrame);
    ASSERT_TRUE(ui->levelFailDialogue->activeSelf());

    // Both keys are tried, the walking one and the driving one, as neither may move the car now.
    for (Key key : {Key::W, Key::Up})
        EXPECT_LT(movedBy(key, *level->driveCar, 2.0), 0.2f) << "key " << static_cast<int>(key);
    level->taskCompleted();  // what the parking spot reports as the car rolls in
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 0);
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, MyPlayerPrefs::Default_coins), coins);
    EXPECT_FALSE(ui->tick[1]->activeSelf());
    EXPECT_FALSE(ui->levelCompleteDialogue->activeSelf());
}

}  // namespace
