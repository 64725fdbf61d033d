/*
 * These tests check the player's control at two levels. The first fixture builds a small scene by
 * hand with the real mechanic and feeds the stick values and keys directly, stepping frame by
 * frame to look at fields, animator parameters and body velocity. The second loads the real
 * gameplay scene and plays it with keys and pointers, judging by distances walked and by the state
 * of the level. There a test loads a level first and, to walk, confirms the objective dialog
 * before it sends keys.
 */
#include "player/PlayerControl.h"

#include "art/Character.h"
#include "art/MechanicAnimations.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/manageTask.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"
#include "ui/soundManagerGamePlay.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A floor, a level camera looking along +z, the on-screen joystick and the
// real mechanic (rig, capsule with its origin at the feet, body, animator with
// root motion) standing on the floor at the origin. The level controller
// only receives the flag walking back sets, so it waits inactive.
class PlayerControlTest : public ::testing::Test {
protected:
    // Loading runs build() at once, so the pointers below are set before a test body starts.
    PlayerControlTest() {
        ww::Log::clearRecent();
        engine.registerScene("Walk", [this](ww::Scene&) { build(); });
        engine.loadSceneNow("Walk");
    }

    void frame() { engine.frame(1.0 / 60.0); }
    // At 1/60 s a frame is shorter than the 0.02 s physics step, so the number of steps does not
    // match the number of frames. Tests that count steps use steps() instead.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The stick dragged to (x, y), or let go there.
    void stick(float x, float y, bool letGo = false) {
        joystick->horizontalJoyStick_Movement = x;
        joystick->verticalJoyStick_Movement = y;
        joystick->joystickUp = letGo;
    }
    bool jumpParameter() const { return animator->getBool("Jump"); }
    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
    // A key held for one such frame.
    void pressFor(const char* button, ww::Key key) {
        // `key` is what gets pressed and `button` the name the game asks for. The check after the
        // release makes sure the named button does not stay held into the following steps.
        engine.input().pressKey(key);
        steps(1);
        engine.input().releaseKey(key);
        EXPECT_FALSE(engine.input().button(button));
    }

    ww::Engine engine;
    ww::Joystick* joystick = nullptr;
    ww::Image* fillBar = nullptr;
    LevelHandler* level = nullptr;
    ww::SceneObject* mechanic = nullptr;
    ww::Rigidbody* body = nullptr;
    ww::Animator* animator = nullptr;
    PlayerControl* control = nullptr;

private:
    void build() {
        ww::SceneObject& floor = engine.createObject("Floor");
        auto& ground = floor.addComponent<ww::BoxCollider>();
        // Centre -0.5 with height 1 puts the top of the floor at y = 0, where the mechanic's feet
        // stand. It reaches 30 m each way, far enough for the walks and jumps here.
        ground.center = {0.0f, -0.5f, 0.0f};
        ground.size = {60.0f, 1.0f, 60.0f};

        ww::SceneObject& camera = engine.createObject("MainCamera");
        camera.transform().setLocalPosition({0.0f, 1.5f, -5.0f});
        camera.addComponent<ww::Camera>();

        ww::SceneObject& canvas = engine.createObject("HUD");
        canvas.addComponent<ww::Canvas>();
        ww::SceneObject& stickObject = engine.createObject("Joystick", &canvas);
        stickObject.addComponent<ww::RectTransform>();
        stickObject.addComponent<ww::Image>();
        ww::SceneObject& handle = engine.createObject("Handle", &stickObject);
        handle.addComponent<ww::RectTransform>();
        handle.addComponent<ww::Image>();
        joystick = &stickObject.addComponent<ww::Joystick>();
        ww::SceneObject& fill = engine.createObject("Fill", &canvas);
        fill.addComponent<ww::RectTransform>();
        fillBar = &fill.addComponent<ww::Image>();

        ww::SceneObject& levelObject = engine.createObject("LevelHandler");
        level = &levelObject.addComponent<LevelHandler>();
        levelObject.setActive(false);

        mechanic = &art::buildMechanic(engine, nullptr, art::Gender::Male,
                                       art::makeMechanicMaterials(art::Gender::Male));
        mechanic->setTag("MyPlayer");
        auto& capsule = mechanic->addComponent<ww::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        // Half of the height 1.8 above the origin, so the bottom of the capsule is at the feet.
        // The set-up test relies on this 0.9 as well.
        capsule.center = {0.0f, 0.9f, 0.0f};
        body = &mechanic->addComponent<ww::Rigidbody>();
        body->mass = 70.0f;
        // The body may not be turned by physics; otherwise the upright capsule could tip over on
        // contact.
        body->setFreezeRotation(true);
        animator = &art::addMechanicAnimator(*mechanic, art::makeMechanicController());
        control = &mechanic->addComponent<PlayerControl>();
        // The references are filled in only after the component has been added, so whatever reads
        // them has to run later. The tests therefore run a frame before they look at the results.
        control->anim = animator;
        control->joyStickHandler = joystick;
        control->levelHandlerScript = level;
        control->MainCam = &camera;
        control->fillBar = fillBar;
    }
};

TEST_F(PlayerControlTest, SetUpTakesTheCameraTheIdsAndHalfTheColliderHeight) {
    frame();
    EXPECT_EQ(control->cameraTransform.get(), &engine.find("MainCamera")->transform());
    EXPECT_EQ(control->speedFloat, ww::Animator::hash("Speed"));
    EXPECT_EQ(control->groundedBool, ww::Animator::hash("Grounded"));
    EXPECT_FLOAT_EQ(control->distToGround, 0.9f);
    EXPECT_FLOAT_EQ(control->sprintFactor, 2.0f);
    EXPECT_EQ(fillBar->fillAmount(), 0.0f);
}

TEST_F(PlayerControlTest, StickTurnsIntoDigitalDirectionsPastTheDeadZone) {
    const struct {
        float x, y;
        bool letGo;
        float h, v;
    } cases[] = {
        {0.05f, 0.05f, false, 0.0f, 0.0f},    // exactly the dead zone: not held
        {-0.05f, -0.05f, false, 0.0f, 0.0f},  //
        {0.06f, 0.3f, false, 1.0f, 1.0f},     //
        {-0.9f, 0.0f, false, -1.0f, 0.0f},    //
        {0.8f, 0.7f, true, 0.0f, 0.0f},       // let go: the axes keep their reading, nothing is held
    };
    // The cases run on one scene in sequence, so each must also undo the one before: after (-0.9,
    // 0) the released stick has to bring h back from -1 to 0. Directions are whole numbers on each
    // axis, so (0.06, 0.3) gives 1 and 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + (c.letGo ? " let go" : ""));
        stick(c.x, c.y, c.letGo);
        frame();
        EXPECT_EQ(control->h, c.h);
        EXPECT_EQ(control->v, c.v);
        EXPECT_EQ(control->isMoving, c.h != 0.0f || c.v != 0.0f);
        if (c.letGo) {
            EXPECT_FALSE(control->leftHold || control->rightHold || control->forwardHold);
        }
    }
    // The only negative y among the cases, -0.05, lies inside the dead zone. No case walks back,
    // so the flag has to be still off.
    EXPECT_FALSE(level->repairingModeOn);
}

TEST_F(PlayerControlTest, WalkingBackOnlyRaisesTheRepairLayoutFlagAndTurnsTowardTheCamera) {
    stick(0.0f, -1.0f);
    // 150 frames are 2.5 s, enough for the gradual turn to finish. A forward z below -0.95 means
    // within about 18 degrees of straight back.
    frames(150);
    EXPECT_EQ(control->v, -1.0f);
    EXPECT_TRUE(level->repairingModeOn);
    // The target direction is the camera's backward: the mechanic faces -z.
    EXPECT_LT(mechanic->transform().forward().z, -0.95f);

    stick(0.0f, 0.0f, true);
    frames(5);
    EXPECT_TRUE(level->repairingModeOn);  // only the end of a repair clears it
}

TEST_F(PlayerControlTest, GroundedWhileStandingAndNotHighInTheAir) {
    frames(10);
    EXPECT_TRUE(control->IsGrounded());
    EXPECT_TRUE(animator->getBool("Grounded"));

    // The body is moved up directly and checked after one frame, when it has hardly begun to fall
    // from 3 m.
    mechanic->transform().setPosition({0.0f, 3.0f, 0.0f});
    frame();
    EXPECT_FALSE(control->IsGrounded());
    EXPECT_FALSE(animator->getBool("Grounded"));
}

// Jumps and flight are checked step by step: one physics step per frame.
TEST_F(PlayerControlTest, JumpNeedsAWalkAndWaitsForItsCooldown) {
    steps(10);
    // The first press sets the animator flag but gives no lift. The second comes about 0.2 s later
    // and does lift, so a press without lift must not start the 1 s cooldown.
    pressFor("Jump", ww::Key::Space);
    EXPECT_TRUE(jumpParameter());
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.2f) << "standing still gives no lift";

    stick(0.0f, 1.0f);
    steps(10);
    pressFor("Jump", ww::Key::Space);
    EXPECT_GT(body->velocity().y, 4.0f);
    // 25 steps are 0.5 s, half the cooldown. The Jump flag is on here too, so only the vertical
    // speed tells whether a second lift was given: it would be above 4 again.
    steps(25);  // about the top of the jump, inside the 1 s cooldown
    pressFor("Jump", ww::Key::Space);
    EXPECT_TRUE(jumpParameter());
    EXPECT_LT(body->velocity().y, 1.0f);
}

TEST_F(PlayerControlTest, AJumpPressInAFrameWithoutPhysicsStepIsNotLost) {
    stick(0.0f, 1.0f);
    steps(10);
    engine.input().pressKey(ww::Key::Space);
    // 5 ms is a quarter of a physics step. The key is up again before the next step runs, so the
    // press has to be remembered from the frame to the step.
    engine.frame(0.005);  // too short for a physics step
    engine.input().releaseKey(ww::Key::Space);
    steps(1);
    EXPECT_TRUE(jumpParameter());
    EXPECT_GT(body->velocity().y, 4.0f);
}

TEST_F(PlayerControlTest, AJumpPressedInFlightIsNotKeptForTheLanding) {
    // High up: a jump needs a walk, not the ground, so only the press decides.
    mechanic->transform().setPosition({0.0f, 5.0f, 0.0f});
    stick(0.0f, 1.0f);
    pressFor("Fly", ww::Key::F);
    ASSERT_TRUE(control->fly);
    steps(5);
    // Jump and Fly in one frame: its step still flies, then the frame turns flight off.
    engine.input().pressKey(ww::Key::Space);
    engine.input().pressKey(ww::Key::F);
    steps(1);
    engine.input().releaseKey(ww::Key::Space);
    engine.input().releaseKey(ww::Key::F);
    ASSERT_FALSE(control->fly);
    // The stick is still forward, so a press kept from the flight would lift the body in this
    // step.
    steps(1);
    EXPECT_FALSE(jumpParameter());
    EXPECT_LT(body->velocity().y, 1.0f);
}

TEST_F(PlayerControlTest, FlyingTurnsGravityAndRootMotionOffAndSprintDoublesTheForce) {
    mechanic->transform().setPosition({0.0f, 5.0f, 0.0f});
    stick(0.0f, 1.0f);
    pressFor("Fly", ww::Key::F);
    ASSERT_TRUE(control->fly);
    // The frame that switches flight on has already done its physics step, so one more is needed
    // for the new mode to act on the body.
    steps(1);
    // Both measurements start from rest and last 20 steps, or 0.4 s, so the ratio of the speeds is
    // the ratio of the forces. With gravity on, the body would be falling at nearly 4 m/s by then,
    // which the check on y rules out.
    body->setVelocity(glm::vec3(0.0f));
    steps(20);
    const glm::vec3 plain = body->velocity();
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(animator->applyRootMotion);
    EXPECT_NEAR(plain.y, 0.0f, 0.01f);
    EXPECT_GT(plain.z, 1.0f);

    engine.input().pressKey(ww::Key::LeftShift);
    steps(1);
    body->setVelocity(glm::vec3(0.0f));
    steps(20);
    EXPECT_NEAR(body->velocity().z / plain.z, 2.0f, 0.01f);
    EXPECT_TRUE(control->isSprinting());

    pressFor("Fly", ww::Key::F);
    steps(1);
    EXPECT_FALSE(control->fly);
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(animator->applyRootMotion);
}

// --- In the real gameplay scene ------------------------------------------------------

class PlayerControlInGamePlay : public ::testing::Test {
protected:
    PlayerControlInGamePlay() {
        // Level data, preferences and game constants live outside the engine and would carry over
        // from an earlier test. The in-memory store also keeps the run away from preferences saved
        // on the machine.
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    }
    ~PlayerControlInGamePlay() override { LevelData::uninstall(); }

    // currentLevel has to be set before the scene loads, because the scene is built for that
    // level. The ASSERT macros need a function returning void, so the results are handed over in
    // `level` and `control`.
    void load(int levelIndex) {
        MyGameConstants::currentLevel = levelIndex;
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        ASSERT_NE(level, nullptr);
        control = level->myPlayer->getComponent<PlayerControl>();
        ASSERT_NE(control, nullptr);
    }
    // Checks the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. The time is game time: 4.5 s is 270 frames, however fast they
    // run.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            engine.frame(1.0 / 60.0);
        }
        return done();
    }
    void run(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    // Waits out the loading screen and confirms the objective dialog, as a player does.
    void confirmObjective() {
        uiHandler* ui = level->uiHandlerScript.get();
        ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeInHierarchy(); }, 15.0));
        engine.input().pressKey(ww::Key::Enter);
        engine.frame(1.0 / 60.0);
        engine.input().releaseKey(ww::Key::Enter);
        engine.frame(1.0 / 60.0);
        ASSERT_TRUE(ui->startTimer);
    }
    // Metres walked with `keys` held for `seconds`.
    float walkWith(std::initializer_list<ww::Key> keys, double seconds) {
        const glm::vec3 start = mechanicAt();
        for (ww::Key k : keys) engine.input().pressKey(k);
        run(seconds);
        for (ww::Key k : keys) engine.input().releaseKey(k);
        const glm::vec3 d = mechanicAt() - start;
        return glm::length(glm::vec2(d.x, d.z));
    }
    glm::vec3 mechanicAt() const { return level->myPlayer->transform().position(); }
    // The centre of `object`'s graphic on screen, in window pixels.
    glm::vec2 onScreen(const ww::SceneObject& object) {
        // Stays at (-1, -1) when the object is not among the HUD's drawn graphics. Callers check
        // for x >= 0 before they press there.
        glm::vec2 centre{-1.0f};
        auto* canvas = engine.find("HUD")->getComponent<ww::Canvas>();
        ww::UISystem::find()->forEachGraphic(*canvas, engine.input().windowSize(),
                                             [&](ww::Graphic& g, const ww::UIRect& rect, float) {
                                                 if (&g.object() == &object) centre = rect.center();
                                             });
        return centre;
    }

    ww::Engine engine;
    LevelHandler* level = nullptr;
    PlayerControl* control = nullptr;
};

TEST_F(PlayerControlInGamePlay, KeysWalkTheMechanicWhichFacesItsWay) {
    load(3);
    confirmObjective();
    run(0.5);
    const glm::vec3 start = mechanicAt();
    engine.input().pressKey(ww::Key::D);  // to the camera's right: +x
    run(2.0);
    engine.input().releaseKey(ww::Key::D);
    const glm::vec3 moved = mechanicAt() - start;
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::abs(moved.z), 0.5f);
    EXPECT_GT(level->myPlayer->transform().forward().x, 0.95f);
    EXPECT_NEAR(mechanicAt().y, 0.0f, 0.05f);

    run(1.0);
    EXPECT_EQ(control->h, 0.0f);
    EXPECT_LT(glm::length(mechanicAt() - (start + moved)), 0.3f) << "stops once the key is up";
}

TEST_F(PlayerControlInGamePlay, NothingWalksJumpsOrFliesUntilTheObjectiveIsConfirmed) {
    load(3);
    const glm::vec3 start = mechanicAt();
    engine.input().pressKey(ww::Key::W);
    engine.input().setGamepadConnected(true);
    engine.input().setGamepadAxis(ww::GamepadAxis::LeftX, 1.0f);
    // Each key is pressed three times. F toggles flight, and an odd number of presses would leave
    // it on if they got through; an even number could hide that.
    for (ww::Key k : {ww::Key::F, ww::Key::Space})
        for (int i = 0; i < 3; ++i) {
            engine.input().pressKey(k);
            run(0.2);
            engine.input().releaseKey(k);
            run(0.2);
        }

    uiHandler* ui = level->uiHandlerScript.get();
    ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeInHierarchy(); }, 15.0));
    EXPECT_LT(glm::length(mechanicAt() - start), 0.05f) << "walked while the level was loading";
    EXPECT_FALSE(control->fly);
    EXPECT_FALSE(level->myPlayer->getComponent<ww::Animator>()->getBool("Jump"));

    // Stick and key are both let go before the confirmation, so the walk at the end comes from the
    // new key press alone.
    engine.input().setGamepadAxis(ww::GamepadAxis::LeftX, 0.0f);
    engine.input().releaseKey(ww::Key::W);
    confirmObjective();
    EXPECT_GT(walkWith({ww::Key::W}, 1.0), 0.8f) << "the same key walks once OK is pressed";
}

TEST_F(PlayerControlInGamePlay, SprintingCoversTheSprintFactorOfAWalk) {
    load(3);
    confirmObjective();

    const float walked = walkWith({ww::Key::W}, 1.5);
    // The pause lets the walk come to rest, so the sprint also starts from standing and the two
    // distances can be compared.
    run(0.5);
    const float sprinted = walkWith({ww::Key::W, ww::Key::LeftShift}, 1.5);

    EXPECT_GT(walked, 1.5f);
    EXPECT_NEAR(sprinted / walked, control->sprintFactor, 0.25f);
}

TEST_F(PlayerControlInGamePlay, HoldingTheToolButtonOnScreenCompletesTheRepair) {
    load(3);  // a single wheel repair
    ASSERT_EQ(level->currenTaskNumber, TaskCode::wheelRepair);
    // The mechanic must hold the tool and stand at the marker for repair mode to begin. Both are
    // set directly, so the test starts at the repair without the walk there.
    MyGameConstants::toolInHand = 1;
    level->myPlayer->transform().setPosition(level->newPosition->transform().position());
    ASSERT_TRUE(runUntil([&] { return control->wheelRepairingMode; }, 1.0));
    EXPECT_FALSE(level->mainCam->activeSelf());

    ww::SceneObject& button = *control->wheelRepairButton;
    ASSERT_TRUE(button.activeInHierarchy());
    const glm::vec2 at = onScreen(button);
    ASSERT_GE(at.x, 0.0f);
    engine.input().pointerDown(1, at);
    run(0.5);
    ASSERT_TRUE(control->soundHandler);
    EXPECT_TRUE(control->soundHandler->wheelTool->isPlaying());
    // The hold lasts 0.5 s already, so the bar has to fill within about 5 s in total.
    EXPECT_TRUE(runUntil([&] { return control->fill() >= 1.0f; }, 4.5));
    EXPECT_FALSE(control->soundHandler->wheelTool->isPlaying());
    // The button is still down here, so it was the full bar that stopped the tool sound and not
    // the release.
    EXPECT_TRUE(button.getComponent<ww::Button>()->pressed());
    engine.input().pointerUp(1, at);

    ASSERT_TRUE(runUntil([&] { return level->completedTasks == 1; }, 5.0));
    EXPECT_TRUE(level->uiHandlerScript->levelCompleteDialogue->activeSelf());
    EXPECT_TRUE(level->mainCam->activeSelf());
    EXPECT_FALSE(control->camPosition->activeSelf());
    EXPECT_FALSE(level->rePosition);
    EXPECT_EQ(control->anim->getFloat("WheelRepair"), 1.0f);
}

TEST_F(PlayerControlInGamePlay, AHeldKeyKeepsTheDirectionItHadWhenPressedWhileTheCameraSwings) {
    load(3);
    confirmObjective();
    run(0.5);
    auto* orbit = level->mainCam->getComponent<ww::OrbitCamera>();
    ASSERT_NE(orbit, nullptr);
    orbit->yaw = 0.0f;  // looking along +z: D means +x
    // Gives the camera time to settle at the new yaw before the key is pressed, because the
    // direction is taken at the press.
    run(0.3);

    glm::vec3 start = mechanicAt();
    engine.input().pressKey(ww::Key::D);
    // 90 frames of 2 degrees turn the view by 180 degrees in 1.5 s. A direction that followed the
    // camera would bend into a half circle; the sideways limit of 0.3 allows only about 17 degrees
    // off the x axis.
    for (int i = 0; i < 90; ++i) {  // the view swings half round while D stays down
        orbit->yaw += 2.0f;
        engine.frame(1.0 / 60.0);
    }
    engine.input().releaseKey(ww::Key::D);
    glm::vec3 moved = mechanicAt() - start;
    EXPECT_GT(moved.x, 1.2f);
    EXPECT_LT(std::abs(moved.z), 0.3f * moved.x) << "curved after the camera";
    run(0.5);

    // Pressed again, the key means the camera's right as it is now: -x.
    start = mechanicAt();
    walkWith({ww::Key::D}, 1.0);
    moved = mechanicAt() - start;
    EXPECT_LT(moved.x, -0.8f);
    EXPECT_LT(std::abs(moved.z), 0.3f * std::abs(moved.x));
}

TEST_F(PlayerControlInGamePlay, WalkingStartsAndStopsCrisplyAndATapIsAStep) {
    load(3);
    confirmObjective();
    run(0.5);
    // The limits follow from the pace of 1.4 m/s: 1 s held gives about 1.4 m and 0.4 s about 0.56
    // m. For the two short taps the lower limit of 0.2 m demands a whole step, since 0.1 s at that
    // pace would be only 0.14 m.
    const struct {
        double held;
        float atLeast, atMost;
    } cases[] = {
        {1.0 / 60.0, 0.2f, 0.6f},  // the shortest tap a keyboard gives
        {0.1, 0.2f, 0.6f},
        {0.4, 0.4f, 0.8f},  // a walk at pace from the first tenths of a second
        {1.0, 1.1f, 1.6f},  // 1.4 m/s, stopping within a short stride
    };
    for (const auto& c : cases) {
        const glm::vec3 start = mechanicAt();
        engine.input().pressKey(ww::Key::W);
        run(c.held);
        engine.input().releaseKey(ww::Key::W);
        // The distance includes the stopping, so the mechanic gets a second to come to rest before
        // it is measured.
        run(1.0);
        const glm::vec3 d = mechanicAt() - start;
        const float walked = glm::length(glm::vec2(d.x, d.z));
        EXPECT_GE(walked, c.atLeast) << "held " << c.held << " s";
        EXPECT_LE(walked, c.atMost) << "held " << c.held << " s";
        walkWith({ww::Key::S}, c.held);  // back again, clear of the car
        run(1.0);
    }
}

TEST_F(PlayerControlInGamePlay, TheMarkerTakesTheMechanicAnywhereOnItsRing) {
    load(3);  // a single wheel repair
    confirmObjective();
    ww::SceneObject& marker = *level->newPosition;
    auto* task = marker.getComponent<manageTask>();
    ASSERT_NE(task, nullptr);
    const glm::vec3 centre = marker.transform().position();
    // Feet on the ring as drawn (radius 0.6 m), round it.
    for (int degrees = 0; degrees < 360; degrees += 45) {
        const float a = glm::radians(static_cast<float>(degrees));
        // Stepping 3 m away and clearing the hint first means that a hint seen afterwards was
        // raised by this arrival and not left from the previous angle. Angle 0 is the +z side and
        // 90 the +x side.
        level->myPlayer->transform().setPosition(centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 3.0f);
        run(0.2);
        task->hintBar->setActive(false);
        // 0.62 m puts the feet 2 cm outside the drawn radius, so the marker has to react over the
        // full width of its ring.
        level->myPlayer->transform().setPosition(centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 0.62f);
        run(0.1);
        EXPECT_TRUE(task->hintBar->activeSelf()) << degrees << " degrees round the ring";
    }
}

}  // namespace
