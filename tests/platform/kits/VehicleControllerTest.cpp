/*
 * Runs a simulated car on a floor and judges it by what a player would see: position, speed,
 * heading, wheel contact and trigger reports. Input goes in through keys, touch buttons or a
 * gamepad axis, simulated seconds pass, and the car's transform and controller are read back.
 * Limits are loose where the exact figure depends on tuning and tight where the car must not move.
 * Tests that drive first let the car settle on its suspension or, after a switch back to active,
 * simply give it time to get going.
 */
#include "platform/kits/VehicleController.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/kits/VehicleTouchControls.h"
#include "platform/physics/PhysicsTestScene.h"

#include <cmath>

namespace {

using wwtest::TriggerRecorder;

// The test-drive car as the game builds it: the body on the root, the
// collider that reaches triggers two levels below it, tagged "Player".
class VehicleControllerTest : public wwtest::PhysicsScene {
protected:
    // The car starts with its root 1 m up and drops onto its wheels, which is why tests spend some
    // time before measuring. The box reaches from 0.1 m below the root to 0.6 m above it (centre
    // 0.25, half height 0.35).
    void SetUp() override {
        floor(0.0f, 150.0f);
        auto& root = object("DriveCar", {0.0f, 1.0f, 0.0f});
        car = &root;
        body = &root.addComponent<ww::Rigidbody>();
        body->mass = 1200.0f;
        controller = &root.addComponent<ww::VehicleController>();
        auto& shell = object("Body", {}, &root);
        chassis = &object("Chassis", {}, &shell);
        chassis->setTag("Player");
        auto& box = chassis->addComponent<ww::BoxCollider>();
        box.size = {1.8f, 0.7f, 4.2f};
        box.center = {0.0f, 0.25f, 0.0f};
    }

    // Returns at the moment of release with no further step, so a speed read straight after it is
    // the speed reached under throttle.
    void hold(ww::Key key, double s) {
        engine.input().pressKey(key);
        seconds(s);
        engine.input().releaseKey(key);
    }
    glm::vec3 where() const { return car->transform().position(); }

    // Plain pointers to things the scene holds. SetUp fills them for every test, since gtest
    // builds a new fixture each time.
    ww::SceneObject* car = nullptr;
    ww::SceneObject* chassis = nullptr;
    ww::Rigidbody* body = nullptr;
    ww::VehicleController* controller = nullptr;
};

TEST_F(VehicleControllerTest, HoldingUpDrivesForwardOnFourWheelsThroughATallGate) {
    // The gate fills z 19.5 to 20.5 and reaches up to y = 5, so a car that ends beyond z = 30 has
    // passed all the way through it.
    auto& gate = trigger("Checkpoint", {0.0f, 2.0f, 20.0f}, {12.0f, 6.0f, 1.0f});
    seconds(1.0);  // settles on its suspension
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    EXPECT_NEAR(where().z, 0.0f, 0.05f);

    engine.input().pressKey(ww::Key::Up);
    seconds(5.0);
    EXPECT_GT(where().z, 30.0f);
    EXPECT_NEAR(where().x, 0.0f, 0.5f);
    EXPECT_GT(controller->speedKmh(), 40.0f);
    EXPECT_LE(controller->speedKmh(), controller->maxSpeedKmh + 2.0f);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    EXPECT_NEAR(car->transform().up().y, 1.0f, 0.02f);  // upright, not tipped

    // Exactly one enter: four wheels and a chassis crossing the gate must not be counted
    // separately. The assertion is fatal because the next lines index the first report.
    ASSERT_EQ(gate.enters(), 1);
    EXPECT_EQ(gate.reports[0].tag, "Player");
    EXPECT_EQ(&gate.reports[0].other->object(), chassis);
    // The game finds the body on the parent of the collider's parent.
    EXPECT_EQ(gate.reports[0].other->object().parentObject()->parentObject()->getComponent<ww::Rigidbody>(),
              body);
}

// Wheel rays look through triggers: a flat pad under the car neither holds
// the wheels up nor lets the chassis sink, and (rays not being colliders) it
// never sees the car, which is why checkpoints are tall.
TEST_F(VehicleControllerTest, AFlatTriggerPadUnderTheWheelsIsDrivenThrough) {
    // The pad's top is at y = 0.2, far more than the 0.03 m allowed below, so wheels standing on
    // it would show up clearly.
    auto& pad = trigger("Pad", {0.0f, 0.1f, 14.0f}, {6.0f, 0.2f, 14.0f});
    seconds(1.0);
    const float onFloor = where().y;
    hold(ww::Key::Up, 2.5);  // now over the pad (z 7 .. 21)
    // The window keeps the car's origin at least 2 m inside either end of the pad. Outside it the
    // height check would prove nothing, hence the fatal assertions.
    ASSERT_GT(where().z, 9.0f);
    ASSERT_LT(where().z, 19.0f);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    EXPECT_NEAR(where().y, onFloor, 0.03f);  // neither lifted onto the pad nor sunk
    EXPECT_EQ(pad.enters(), 0);
}

TEST_F(VehicleControllerTest, SteeringTurnsTheCarTheWayAsked) {
    struct Case {
        ww::Key key;
        // The car starts out facing +Z, where its right-hand side is +X. Multiplying by this sign
        // lets one pair of checks serve both directions.
        float side;  // sign of x after the turn
    };
    for (const Case c : {Case{ww::Key::Right, 1.0f}, Case{ww::Key::D, 1.0f}, Case{ww::Key::Left, -1.0f},
                         Case{ww::Key::A, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        car->transform().setPositionAndRotation({0.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        // Moving the transform alone would leave the speed and spin of the previous turn in the
        // body, and the next case would start already moving.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        seconds(0.5);
        engine.input().pressKey(ww::Key::W);
        engine.input().pressKey(c.key);
        seconds(2.0);
        engine.input().releaseKey(ww::Key::W);
        engine.input().releaseKey(c.key);
        EXPECT_GT(where().x * c.side, 2.0f);
        EXPECT_GT(car->transform().forward().x * c.side, 0.3f);  // heading turned too
    }
}

TEST_F(VehicleControllerTest, WithoutDriverInputKeysDoNothingAndTheCarBrakesToAStop) {
    seconds(0.5);
    controller->driverInput = false;
    hold(ww::Key::Up, 2.0);
    EXPECT_NEAR(where().z, 0.0f, 0.1f);

    controller->driverInput = true;
    hold(ww::Key::Up, 3.0);
    const float moving = controller->speedKmh();
    ASSERT_GT(moving, 20.0f);
    // The key stays down through the whole stop, so the car must be ignoring it and braking, not
    // just reacting to a release.
    engine.input().pressKey(ww::Key::Up);
    controller->driverInput = false;  // the parking spot takes the wheel
    seconds(4.0);
    EXPECT_NEAR(controller->speedKmh(), 0.0f, 0.5f);
    // Once stopped it must also hold its place; a slow creep of more than 5 cm in a second fails.
    const float parked = where().z;
    seconds(1.0);
    EXPECT_NEAR(where().z, parked, 0.05f);
    engine.input().releaseKey(ww::Key::Up);
}

TEST_F(VehicleControllerTest, LettingGoOfTheThrottleBrakesToAStopWithinAFewCarLengths) {
    constexpr float kCarLength = 4.2f;  // the chassis box
    // Each row gives the throttle time, the speed it must at least reach, and the longest stop in
    // car lengths. The first row asks for over 20 km/h and a stop within 2 * 4.2 = 8.4 m, the last
    // for over 60 km/h and 35.7 m.
    const struct {
        double throttleSeconds;
        float atLeastKmh, withinCarLengths;
    } cases[] = {{1.5, 20.0f, 2.0f}, {3.0, 40.0f, 4.5f}, {4.5, 60.0f, 8.5f}};
    for (const auto& c : cases) {
        seconds(0.5);
        hold(ww::Key::Up, c.throttleSeconds);
        const float from = where().z;
        const float speed = controller->speedKmh();
        ASSERT_GT(speed, c.atLeastKmh) << c.throttleSeconds << " s of throttle";
        seconds(8.0);  // nothing pressed
        EXPECT_NEAR(controller->speedKmh(), 0.0f, 0.5f) << "from " << speed << " km/h";
        EXPECT_LT(where().z - from, c.withinCarLengths * kCarLength) << "from " << speed << " km/h";
        // The lower bound is 2.1 m, so a car that stops almost on the spot fails as well.
        EXPECT_GT(where().z - from, 0.5f * kCarLength) << "a gentle stop, not a full brake";
        // Back to the start for the next row, which then has the same stretch of floor ahead and a
        // fresh half second to settle.
        controller->placeAt({0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

TEST_F(VehicleControllerTest, DownBrakesThenReverses) {
    seconds(0.5);
    hold(ww::Key::Up, 2.0);
    const float forward = controller->speedKmh();
    ASSERT_GT(forward, 15.0f);
    engine.input().pressKey(ww::Key::S);
    // Half a second must take off more than 5 km/h yet leave the car rolling forward, which shows
    // that the key brakes before it reverses.
    seconds(0.5);
    EXPECT_LT(controller->speedKmh(), forward - 5.0f);  // braking
    EXPECT_GT(controller->speedKmh(), 0.0f);
    // Taken while the car still rolls forward, so ending behind this point means it made up the
    // rest of its braking distance in reverse.
    const float turnaround = where().z;
    seconds(6.0);
    engine.input().releaseKey(ww::Key::S);
    EXPECT_LT(controller->speedKmh(), -5.0f);  // then backwards
    // Speed is signed, negative when reversing. The limit may be overshot by 2 km/h.
    EXPECT_GE(controller->speedKmh(), -controller->maxReverseKmh - 2.0f);
    EXPECT_LT(where().z, turnaround);
}

TEST_F(VehicleControllerTest, TouchButtonsAndTheGamepadDriveItToo) {
    // The panel is an object of its own, with no link to the car; its buttons must reach the
    // controller through shared state.
    auto& panel = object("Controls2", {});
    auto& touch = panel.addComponent<ww::VehicleTouchControls>();
    seconds(0.5);
    ASSERT_TRUE(touch.invoke("accelerateDown"));
    seconds(2.0);
    EXPECT_GT(controller->speedKmh(), 15.0f);
    touch.invoke("accelerateUp");
    touch.invoke("rightDown");
    touch.invoke("brakeDown");
    seconds(0.5);
    // Steering is read while the right button is still held, because releasing it would let the
    // value fall back.
    EXPECT_GT(controller->steering(), 0.3f);
    touch.invoke("brakeUp");
    touch.invoke("rightUp");
    // Four seconds with nothing held let the car slow down, so the speed and distance checked
    // afterwards have to come from the gamepad trigger.
    seconds(4.0);
    const float z = where().z;
    EXPECT_GT(z, 5.0f);

    engine.input().setGamepadConnected(true);
    engine.input().setGamepadAxis(ww::GamepadAxis::RightTrigger, 1.0f);
    seconds(2.0);
    engine.input().setGamepadAxis(ww::GamepadAxis::RightTrigger, 0.0f);
    EXPECT_GT(controller->speedKmh(), 15.0f);
    EXPECT_GT(where().z, z + 5.0f);
}

TEST_F(VehicleControllerTest, ACarActivatedMidLevelDrives) {
    car->setActive(false);
    seconds(2.0);
    // An inactive car has no body in the physics world, and its controller must cope with that for
    // two seconds.
    EXPECT_EQ(world().bodyCount(), 0u);
    car->setActive(true);
    // Held until the end of the test, across the second deactivation, so the car has to pick up
    // the throttle again without a new key press.
    engine.input().pressKey(ww::Key::Up);
    seconds(3.0);
    EXPECT_GT(where().z, 10.0f);
    EXPECT_EQ(controller->wheelsOnGround(), 4);

    // Taken away and brought back, it gets a new vehicle and drives on.
    car->setActive(false);
    seconds(0.5);
    car->setActive(true);
    const float z = where().z;
    seconds(2.0);
    EXPECT_GT(where().z, z + 5.0f);
    engine.input().releaseKey(ww::Key::Up);
}

TEST_F(VehicleControllerTest, AKinematicCarStaysWhereItWasFrozen) {
    ww::SceneObject& wheel = object("WheelFL", {}, car);
    controller->wheelVisuals[0] = &wheel.transform();
    seconds(0.5);
    hold(ww::Key::Up, 2.0);
    // Frozen while still rolling from the drive, so leftover speed would show as movement. The
    // throttle pressed afterwards must not move it either.
    body->setKinematic(true);
    const glm::vec3 frozen = where();
    engine.input().pressKey(ww::Key::Up);
    seconds(2.0);
    engine.input().releaseKey(ww::Key::Up);
    EXPECT_NEAR(glm::length(where() - frozen), 0.0f, 1e-4f);
    EXPECT_EQ(controller->speedKmh(), 0.0f);
    const glm::vec3 w = wheel.transform().position();
    // A NaN or infinite wheel pose would fail here; the posing code has to give usable numbers for
    // a body that is not being simulated.
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
}

TEST_F(VehicleControllerTest, WheelModelsFollowTheSimulatedWheels) {
    std::array<ww::SceneObject*, 4> wheels{};
    for (int i = 0; i < 4; ++i) {
        wheels[i] = &object("Wheel" + std::to_string(i), {}, car);
        controller->wheelVisuals[i] = &wheels[i]->transform();
    }
    seconds(1.0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = wheels[i]->transform().position();
        // The mount is a point in the car's space, turned into world space here. Only x and z are
        // compared with it, as the suspension moves the wheel up and down.
        const glm::vec3 mount = car->transform().transformPoint(controller->wheelPositions[i]);
        EXPECT_NEAR(p.x, mount.x, 0.01f);
        EXPECT_NEAR(p.z, mount.z, 0.01f);
        EXPECT_NEAR(p.y, controller->wheelRadius, 0.03f);  // the tyre touches the floor
    }
    // The car stands still while steering, so its heading stays on +Z and the wheel's world
    // direction shows the steering angle alone. A forward x above 0.3 means more than about 17
    // degrees.
    engine.input().pressKey(ww::Key::Right);
    seconds(0.5);
    engine.input().releaseKey(ww::Key::Right);
    // Front wheels turn right; rear wheels stay straight.
    EXPECT_GT(wheels[0]->transform().forward().x, 0.3f);
    EXPECT_NEAR(wheels[2]->transform().forward().x, 0.0f, 1e-3f);
}

// Posing the wheel models must not change what the contact query answers:
// it tells what the last physics step found, on the ground and in the air.
TEST_F(VehicleControllerTest, WithWheelModelsTheWheelsStillReportTheirContact) {
    for (int i = 0; i < 4; ++i)
        controller->wheelVisuals[i] = &object("Wheel" + std::to_string(i), {}, car).transform();
    seconds(1.0);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    EXPECT_TRUE(controller->wheelOnGround(2));

    car->transform().setPosition({0.0f, 8.0f, 0.0f});  // lifted off the floor
    // A tenth of a second drops the car only about 5 cm, so it is still high in the air; the three
    // seconds that follow are ample for landing.
    seconds(0.1);
    EXPECT_EQ(controller->wheelsOnGround(), 0);
    seconds(3.0);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
}

TEST_F(VehicleControllerTest, WithoutARigidbodyItSaysSoOnce) {
    auto& lonely = object("Lonely", {});
    lonely.addComponent<ww::VehicleController>();
    ww::Log::clearRecent();
    seconds(0.5);
    int lines = 0;
    // Each matching line adds one. The fixture's own car has its Rigidbody and so contributes
    // none.
    for (const auto& l : ww::Log::recent()) lines += l.find("needs a Rigidbody") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
