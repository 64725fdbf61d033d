#include "scenes/GamePlayDrive.h"

#include "art/GarageArt.h"
#include "art/YardArt.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/checkPointHandler.h"
#include "level/parkingSpot.h"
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
#include <functional>
#include <memory>
#include <string>

namespace {

using ww::Key;

constexpr double kFrame = 1.0 / 60.0;

class GamePlayDrive : public ::testing::Test {
protected:
    GamePlayDrive() {
        LevelData::uninstall();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        ww::Random::seed(3);
        ww::Log::clearRecent();
    }
    ~GamePlayDrive() override { LevelData::uninstall(); }

    // Level 0 (wheel repair, then the test drive) loaded.
    void load() {
        MyGameConstants::currentLevel = 0;
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->taskFlowArr, (std::vector<std::int32_t>{1, 7}));
        ui = level->uiHandlerScript.get();
        car = level->driveCar->getComponent<ww::VehicleController>();
        ASSERT_NE(car, nullptr);
        parking = engine.findIncludingInactive("ParkingSpot");
        ASSERT_NE(parking, nullptr);
    }

    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            engine.frame(kFrame);
        }
        return done();
    }
    void hold(Key key, bool held) {
        if (held)
            engine.input().pressKey(key);
        else
            engine.input().releaseKey(key);
    }

    // The wheel job is done and the mechanic walks into the driving marker.
    void startTheDrive() {
        level->taskCompleted();
        ASSERT_EQ(level->currenTaskNumber, 7);
        ww::SceneObject* marker = level->newPosition.get();
        ASSERT_NE(marker, nullptr);
        level->myPlayer->transform().setPosition(marker->transform().position());
        ASSERT_TRUE(runUntil([&] { return level->driveCar->activeSelf(); }, 2.0));
    }

    ww::Engine engine;
    LevelHandler* level = nullptr;
    uiHandler* ui = nullptr;
    ww::VehicleController* car = nullptr;
    ww::SceneObject* parking = nullptr;
};

// A driver who keeps to the road: aims a few metres ahead along the centre
// line (and into the parking bay at its end), steering with the arrow keys
// and holding a moderate speed with Up and Down.
class RoadDriver {
public:
    explicit RoadDriver(art::YardLayout yard) : yard_(std::move(yard)) {}

    struct Keys {
        bool up = false, down = false, left = false, right = false;
    };

    Keys step(const ww::Transform& car, float speedKmh) {
        const glm::vec3 at = car.position();
        const std::vector<glm::vec3>& line = yard_.centreline;
        const std::size_t end = std::min(progress_ + 8, line.size());
        for (std::size_t i = progress_; i < end; ++i)
            if (flatDistance(line[i], at) < flatDistance(line[progress_], at)) progress_ = i;
        glm::vec3 target;
        if (progress_ + kLookAhead < line.size()) {
            target = line[progress_ + kLookAhead];
        } else {
            const float yaw = glm::radians(yard_.parking.yawDegrees);
            target = yard_.parking.position + glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * 2.0f;
        }
        const glm::vec3 forward = car.forward();
        const glm::vec3 right{forward.z, 0.0f, -forward.x};
        const glm::vec3 to = target - at;
        const float side = glm::dot(glm::normalize(glm::vec3(to.x, 0.0f, to.z)), right);
        Keys k;
        k.right = side > 0.05f;
        k.left = side < -0.05f;
        k.up = speedKmh < kCruiseKmh;
        k.down = speedKmh > kCruiseKmh + 8.0f;
        return k;
    }

private:
    static constexpr std::size_t kLookAhead = 3;
    static constexpr float kCruiseKmh = 22.0f;
    static float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    art::YardLayout yard_;
    std::size_t progress_ = 0;
};

TEST_F(GamePlayDrive, TheCourseTheCarAndTheControlsAreWiredForTheDrive) {
    load();
    const std::size_t gates = art::YardLayout::standard(art::GarageLayout{}).gates.size();
    ww::SceneObject& course = *level->checkPoints;
    EXPECT_EQ(course.parentObject(), nullptr);
    EXPECT_FALSE(course.activeSelf());
    ASSERT_EQ(course.transform().childCount(), gates);
    for (std::size_t k = 0; k < gates; ++k) {
        SCOPED_TRACE(k);
        ww::SceneObject& checkpoint = *course.child(k);
        EXPECT_EQ(checkpoint.activeSelf(), k < 2);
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
    for (ww::Collider* c : engine.findAll<ww::Collider>(true))
        if (c->object().compareTag("Player")) chassis = c;
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(chassis->transform().parent()->parent(), &level->driveCar->transform());
    EXPECT_NE(level->driveCar->getComponent<ww::Rigidbody>(), nullptr);
    EXPECT_EQ(level->driveCam->getComponent<ww::VehicleCamera>()->target.get(), &level->driveCar->transform());

    // Each on-screen button holds its control while pressed.
    auto& touch = engine.service<ww::VehicleTouchInput>();
    struct Binding {
        const char* button;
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

    RoadDriver driver(art::YardLayout::standard(art::GarageLayout{}));
    const ww::Transform& carTransform = level->driveCar->transform();
    int passedInOrder = 0;
    bool outOfOrder = false;
    const bool parked = runUntil(
        [&] {
            const RoadDriver::Keys k = driver.step(carTransform, car->speedKmh());
            hold(Key::Up, k.up);
            hold(Key::Down, k.down);
            hold(Key::Left, k.left);
            hold(Key::Right, k.right);
            if (MyGameConstants::checkPointsPassed == passedInOrder + 1) ++passedInOrder;
            outOfOrder |= ui->alertText->text() == "Please pass the previous checkpoint first";
            return ui->levelCompleteDialogue->activeSelf();
        },
        120.0);
    const glm::vec3 at = carTransform.position();
    ASSERT_TRUE(parked) << "car at (" << at.x << ", " << at.z << ") after " << MyGameConstants::checkPointsPassed
                        << " checkpoints";

    EXPECT_EQ(passedInOrder, 5);
    EXPECT_FALSE(outOfOrder);
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 1);
    EXPECT_TRUE(ui->tick[1]->activeSelf());
    for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) hold(key, false);
    // The level-complete video holds the scene until the player closes it.
    auto& ads = engine.service<ww::AdService>();
    ASSERT_TRUE(runUntil([&] { return ads.fullScreenAd() && ads.fullScreenAd()->skipAvailable; }, 2.0));
    ASSERT_TRUE(ads.closeFullScreenAd());
    ASSERT_TRUE(runUntil([&] { return !parking->activeSelf(); }, 1.0));
    EXPECT_TRUE(level->driveCar->getComponent<ww::Rigidbody>()->isKinematic());
    EXPECT_FALSE(car->driverInput);
}

}  // namespace
