/*
 * Steps an engine with animators on it and checks the state machine, joint poses, root motion and
 * clip events that result. Most tests share one controller, locomotion(), whose constant poses of
 * 0, 60 and 90 degrees make the current state or blend readable from the spine's angle. Parameters
 * set between frames take effect on the next frame. The first frame enters the default state, and
 * a transition uses up the frame it is taken in, which is why many frame counts are one more than
 * the time they measure.
 */
#include "platform/anim/Animator.h"

#include "AnimTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Cond = ww::AnimatorCondition;

glm::quat aboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
// The size of the rotation without its axis or sign, which is enough for bends about X between 0
// and 180 degrees.
float degreesOf(const ww::SceneObject& o) { return glm::degrees(glm::angle(o.transform().localRotation())); }

// A clip holding `spine` bent by `degrees`, carrying the body at `rootZ` forward.
std::shared_ptr<ww::MotionClip> pose(const char* name, float degrees, float rootZ = 0, bool loop = true) {
    // A single key holds for the whole clip, so the angle does not depend on the time within it.
    auto c = std::make_shared<ww::MotionClip>(name, 1.0f, loop);
    c->addRotationKey("spine", 0.0f, aboutX(degrees));
    c->setRootVelocity({0, 0, rootZ});
    return c;
}

// idle <-> walk on "Speed"; any state -> pickup on "PickUp"; pickup -> idle at its end.
std::shared_ptr<ww::AnimatorController> locomotion(float fade = 0.0f) {
    // `fade` is the length of each crossfade in seconds; at 0 a transition switches at once.
    // "idle" is added first and is therefore the default state.
    auto c = std::make_shared<ww::AnimatorController>("mechanic");
    c->addFloat("Speed");
    c->addBool("PickUp");
    c->addState({.name = "idle", .clip = pose("idle", 0)});
    c->addState({.name = "walk", .clip = pose("walk", 60, 1.2f)});
    c->addState({.name = "pickup", .clip = pose("pickup", 90, 0, false)});
    c->addTransition(
        {.from = "idle", .to = "walk", .conditions = {Cond::greater("Speed", 0.1f)}, .duration = fade});
    c->addTransition(
        {.from = "walk", .to = "idle", .conditions = {Cond::less("Speed", 0.1f)}, .duration = fade});
    c->addTransition({.to = "pickup", .conditions = {Cond::isTrue("PickUp")}, .duration = fade});
    // No condition, only an exit time: 1.0 is the end of the clip as a fraction of its length, and
    // as pickup does not loop it is reached once per visit.
    c->addTransition({.from = "pickup", .to = "idle", .exitTime = 1.0f, .duration = fade});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { ww::Log::clearRecent(); }

    // The controller is shared, not copied, so several animators may be given the same one;
    // parameter values and state time belong to the animator.
    ww::Animator& animate(ww::SceneObject& o, std::shared_ptr<ww::AnimatorController> c) {
        auto& a = o.addComponent<ww::Animator>();
        a.controller = std::move(c);
        return a;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    // Declared first because the object references below are initialised through it; hips and
    // spine form a chain under mechanic.
    ww::Engine engine;
    ww::SceneObject& mechanic = engine.createObject("mechanic");
    ww::SceneObject& hips = engine.createObject("hips", &mechanic);
    ww::SceneObject& spine = engine.createObject("spine", &hips);
};

TEST_F(AnimatorTest, TransitionsFollowFloatAndBoolConditions) {
    auto& a = animate(mechanic, locomotion());
    frames(1);
    EXPECT_EQ(a.currentStateName(), "idle");

    a.setFloat("Speed", 0.15f);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "walk");
    a.setFloat("Speed", 0.05f);
    frames(1);
    EXPECT_EQ(a.currentStateName(), "idle");

    a.setBool("PickUp", true);
    // The first frame takes the transition and the other ten advance the new state: 10 * 0.02 =
    // 0.2 s.
    frames(11);
    EXPECT_EQ(a.currentStateName(), "pickup");
    EXPECT_NEAR(a.stateTime(), 0.2, 1e-4);  // the any-state transition does not restart its own target

    // Cleared before the clip ends, as the any-state transition would otherwise lead from idle
    // straight back to pickup.
    a.setBool("PickUp", false);
    // 10 + 39 frames put the state at 0.98 s, just short of its end; two more take it to 1.02 s.
    frames(39);
    EXPECT_EQ(a.currentStateName(), "pickup");
    frames(2);  // the one-shot clip ends: back to idle by exit time
    EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsMetWhenALoopPassesIt) {
    auto c = locomotion();
    c->addState({.name = "wave", .clip = pose("wave", 10)});
    // Needs both the condition and the exit time. The condition's threshold of -1 lets Speed 0
    // open this transition while the one to walk, above 0.1, stays shut.
    c->addTransition(
        {.from = "idle", .to = "wave", .conditions = {Cond::greater("Speed", -1)}, .exitTime = 0.5f});
    c->setDefaultState("idle");
    auto& a = animate(mechanic, c);
    a.setFloat("Speed", -5.0f);  // holds the wave transition back until 0.6 s

    frames(30);
    a.setFloat("Speed", 0.0f);
    frames(44);  // 1.48 s: past 0.5 of the first loop already, not yet 0.5 of the second
    EXPECT_EQ(a.currentStateName(), "idle");
    // 76 frames are 1.52 s, so the loop has now passed 1.5, the second time its half is reached.
    frames(2);
    EXPECT_EQ(a.currentStateName(), "wave");
}

TEST_F(AnimatorTest, HashIdReachesTheSameParameterAsTheName) {
    auto& a = animate(mechanic, locomotion());
    static_assert(ww::Animator::hash("Speed") == ww::animatorParameterId("Speed"));

    a.setFloat(ww::Animator::hash("Speed"), 0.3f);
    a.setBool(ww::Animator::hash("PickUp"), true);

    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.3f);
    EXPECT_TRUE(a.getBool("PickUp"));
    EXPECT_FLOAT_EQ(a.getFloat(ww::Animator::hash("Speed")), 0.3f);
    EXPECT_TRUE(a.hasParameter(ww::Animator::hash("PickUp")));
    EXPECT_FALSE(a.hasParameter("Jump"));
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOncePerAnimatorAndName) {
    auto controller = locomotion();
    auto& a = animate(mechanic, controller);
    // Both animators use one controller, which shows that the record of what was already logged is
    // kept per animator and not per controller.
    auto& b = animate(engine.createObject("female"), controller);

    for (int i = 0; i < 3; ++i) {
        a.setFloat("Foo", 1.0f);
        b.setBool("Foo", true);
        a.setFloat(ww::Animator::hash("Bar"), 1.0f);
        a.setFloat("PickUp", 1.0f);  // a bool, not a float
    }

    EXPECT_EQ(animtest::logLines("Animator on 'mechanic' has no parameter 'Foo'"), 1);
    EXPECT_EQ(animtest::logLines("Animator on 'female' has no parameter 'Foo'"), 1);
    EXPECT_EQ(animtest::logLines("Animator on 'mechanic' has no parameter with id"), 1);
    EXPECT_EQ(animtest::logLines("Animator on 'mechanic': parameter 'PickUp' is of the other kind"), 1);
    // Reading an unknown parameter gives 0, and the float write to "PickUp" left the bool as it
    // was.
    EXPECT_FLOAT_EQ(a.getFloat("Foo"), 0.0f);
    EXPECT_FALSE(a.getBool("PickUp"));
}

TEST_F(AnimatorTest, DampedFloatConvergesWithoutOvershoot) {
    auto& a = animate(mechanic, locomotion());
    const int speed = ww::Animator::hash("Speed");
    // The pairs approach the target from below, from above, and from the target itself, where the
    // value must not drift.
    for (auto [start, target] : {std::pair{0.0f, 0.15f}, {1.0f, 0.15f}, {-2.0f, -2.0f}}) {
        a.setFloat(speed, start);
        float previous = start;
        for (int step = 0; step < 100; ++step) {
            // The third argument is the damping time and the fourth the time step, so 100 calls
            // cover 2 s, twenty damping times.
            a.setFloat(speed, target, 0.1f, 0.02f);
            const float v = a.getFloat(speed);
            EXPECT_LE(std::abs(target - v), std::abs(target - previous)) << start << " step " << step;
            // While v is on the starting side, both differences have the same sign and the product
            // is not negative. From 1 towards 0.15, v = 0.5 gives (-0.35) * (-0.85) > 0; an
            // overshoot to 0.1 would give 0.05 * (-0.85) < 0.
            EXPECT_GE((target - v) * (target - start), 0.0f) << "overshot from " << start;
            previous = v;
        }
        EXPECT_NEAR(previous, target, 1e-5f);
    }
    a.setFloat(speed, 0.15f, 0.0f, 0.02f);  // no damping: at once
    EXPECT_FLOAT_EQ(a.getFloat(speed), 0.15f);
    a.setFloat(speed, 1.0f, 0.1f, 0.0f);  // no time: no change
    EXPECT_FLOAT_EQ(a.getFloat(speed), 0.15f);
}

TEST_F(AnimatorTest, RootMotionWalksAlongTheFacing) {
    struct Case {
        float yawDegrees;
        glm::vec3 after1s;
    };
    // Root velocity is in the walker's own space, 1.2 per second along its Z. A yaw of 90 degrees
    // turns +Z to +X, so one second ends at x = 1.2.
    for (Case k : {Case{0, {0, 0, 1.2f}}, Case{90, {1.2f, 0, 0}}, Case{180, {0, 0, -1.2f}}}) {
        auto& walker = engine.createObject("walker");
        walker.transform().setRotation(glm::angleAxis(glm::radians(k.yawDegrees), glm::vec3(0, 1, 0)));
        auto c = locomotion();
        c->setDefaultState("walk");
        auto& a = animate(walker, c);
        a.applyRootMotion = true;
        // Keeps the walk state: at the initial Speed of 0, the transition below 0.1 would lead to
        // idle and stop the motion.
        a.setFloat("Speed", 0.15f);
        auto& still = engine.createObject("still");
        animate(still, c).setFloat("Speed", 0.15f);  // same state, root motion off

        frames(50);  // 50 physics steps of 0.02 s

        const glm::vec3 p = walker.transform().position();
        EXPECT_NEAR(glm::distance(p, k.after1s), 0.0f, 1e-3f) << k.yawDegrees << ": " << p.x << " " << p.z;
        EXPECT_EQ(still.transform().position(), glm::vec3(0));
        engine.destroy(walker);
        engine.destroy(still);
    }
}

TEST_F(AnimatorTest, RootMotionDrivesABodyAlongTheFacingAndGravityKeepsTheFall) {
    struct Case {
        bool kinematic;
    };
    // Runs the same walk on a body moved by physics and on a kinematic one, since velocity can
    // drive the first but the second needs its position moved.
    for (Case k : {Case{false}, Case{true}}) {
        auto& walker = engine.createObject("walker");
        walker.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        auto& body = walker.addComponent<ww::Rigidbody>();
        body.setKinematic(k.kinematic);
        auto c = locomotion();
        c->setDefaultState("walk");
        auto& a = animate(walker, c);
        a.applyRootMotion = true;
        a.setFloat("Speed", 0.15f);

        frames(50);

        const glm::vec3 p = walker.transform().position();
        // The tolerance is a little more than the 0.024 covered in one step of 0.02 s; a walk
        // applied twice would end near 2.4.
        EXPECT_NEAR(p.x, 1.2f, 0.03f) << "kinematic " << k.kinematic;  // once, not by body and transform both
        EXPECT_NEAR(p.z, 0.0f, 1e-3f) << "kinematic " << k.kinematic;
        if (!k.kinematic) {
            // The animator sets the horizontal part of the velocity and leaves the vertical part
            // to gravity.
            EXPECT_NEAR(body.velocity().x, 1.2f, 1e-3f);
            EXPECT_LT(body.velocity().y, -5.0f);  // a second of falling, untouched by the walk
        } else {
            EXPECT_EQ(p.y, 0.0f);  // nothing but the animator moves a kinematic body
        }
        engine.destroy(walker);
    }
}

TEST_F(AnimatorTest, EventsFireAtTheirTimeOncePerCrossing) {
    struct Case {
        bool loop;
        double dt;
        int frames;
        int calls;
    };
    const Case cases[] = {
        {true, 0.05, 4, 0},    // 0.2 s: not yet at 0.25
        {true, 0.05, 6, 1},    // 0.3 s
        {true, 0.125, 3, 1},   // lands exactly on it, then leaves: once
        {true, 0.05, 40, 4},   // 2 s of a 0.5 s loop
        {true, 1.9, 1, 4},     // one long frame spans four loops
        {false, 0.05, 40, 1},  // a one-shot clip passes it once
    };
    for (const Case& k : cases) {
        // A new object for each case gives it a fresh log and a state that starts at time 0.
        auto& o = engine.createObject("stepper");
        auto clip = std::make_shared<ww::MotionClip>("step", 0.5f, k.loop);
        // In a clip of 0.5 s the crossings fall at 0.25, 0.75, 1.25 and 1.75 s, which gives the
        // four calls expected within 1.9 s or 2 s.
        clip->addEvent(0.25f, "onStep");
        auto c = std::make_shared<ww::AnimatorController>("steps");
        c->addState({.name = "step", .clip = clip});
        animate(o, c);
        auto& log = o.addComponent<animtest::EventLog>();

        frames(k.frames, k.dt);

        EXPECT_EQ(log.count("onStep"), k.calls) << "loop " << k.loop << " dt " << k.dt << " x" << k.frames;
        engine.destroy(o);
    }
}

TEST_F(AnimatorTest, EventArgumentsArriveAndAnUnknownEventIsLoggedOnce) {
    auto clip = std::make_shared<ww::MotionClip>("work", 0.5f, true);
    clip->addEvent(0.0f, "onValue", ww::OpArg::integer(7));
    clip->addEvent(0.2f, "noSuchOp");
    auto c = std::make_shared<ww::AnimatorController>("worker");
    c->addState({.name = "work", .clip = clip});
    animate(mechanic, c);
    auto& log = mechanic.addComponent<animtest::EventLog>();

    // An event at time 0 fires on entering the state and again at each wrap. Stopping one frame
    // short of 2.0 s keeps a fifth call out. "noSuchOp" is crossed four times in that span but
    // logged once.
    frames(99);  // 1.98 s: starts of loops at 0, 0.5, 1.0, 1.5

    EXPECT_EQ(log.args, (std::vector<int>{7, 7, 7, 7}));
    EXPECT_EQ(animtest::logLines("Animation event 'noSuchOp' has no receiver on 'mechanic'"), 1);
}

TEST_F(AnimatorTest, AnEventThatDeactivatesTheObjectEndsTheFrameOfEvents) {
    auto clip = std::make_shared<ww::MotionClip>("trip", 1.0f, false);
    clip->addEvent(0.1f, "onStep");
    clip->addEvent(0.2f, "onOther");
    auto c = std::make_shared<ww::AnimatorController>("tripper");
    c->addState({.name = "trip", .clip = clip});
    animate(mechanic, c);
    auto& log = mechanic.addComponent<animtest::EventLog>();
    log.deactivateOnStep = true;

    // One frame of 0.5 s passes both events, so the second is already due when the first switches
    // the object off; it must be dropped, not delivered.
    frames(1, 0.5);

    EXPECT_EQ(log.calls, std::vector<std::string>{"onStep"});
    EXPECT_FALSE(mechanic.activeInHierarchy());
}

TEST_F(AnimatorTest, PoseWritesJointsFoundByNameAmongDescendants) {
    auto bend = std::make_shared<ww::MotionClip>("bend", 1.0f, false);
    bend->addRotationKey("spine", 0.0f, aboutX(0));
    bend->addRotationKey("spine", 1.0f, aboutX(90));
    bend->addPositionKey("hips", 0.0f, {0, 1, 0});
    bend->addPositionKey("hips", 1.0f, {0, 2, 0});
    // No object has this name yet; a missing joint must not keep the clip's other joints from
    // being posed.
    bend->addRotationKey("tail", 0.0f, aboutX(20));
    auto c = std::make_shared<ww::AnimatorController>("bender");
    c->addState({.name = "bend", .clip = bend});
    animate(mechanic, c);

    frames(25);

    // 25 frames are half of the one-second clip: halfway from 0 to 90 degrees, and from height 1
    // to 2.
    EXPECT_NEAR(degreesOf(spine), 45.0f, 1e-2f);
    EXPECT_NEAR(hips.transform().localPosition().y, 1.5f, 1e-4f);
    EXPECT_EQ(animtest::logLines("Animator on 'mechanic': joint 'tail' of controller 'bender' is not among"),
              1);

    // Finding it one frame later shows that the animator looks again for joints it had missed,
    // even after logging them.
    auto& tail = engine.createObject("tail", &spine);  // the rig grows the joint later
    frames(1);
    EXPECT_NEAR(degreesOf(tail), 20.0f, 1e-3f);
}

TEST_F(AnimatorTest, CrossfadeBlendsPoseAndRootVelocity) {
    auto& a = animate(mechanic, locomotion(0.4f));
    frames(1);
    a.setFloat("Speed", 0.15f);
    frames(1);  // the fade to walk begins
    // The target counts as the current state from the first frame of the fade, while the pose is
    // still that of the source.
    EXPECT_TRUE(a.inTransition());
    EXPECT_EQ(a.currentStateName(), "walk");

    frames(10);  // 0.2 s of 0.4
    // At 0.2 / 0.4 the weight is 0.5: halfway from 0 to 60 degrees, and half of the walk's root
    // velocity of 1.2.
    EXPECT_NEAR(degreesOf(spine), 30.0f, 1e-2f);
    EXPECT_NEAR(a.rootVelocity().z, 0.6f, 1e-3f);

    // 21 frames since the fade began are 0.42 s, just past its 0.4 s.
    frames(11);
    EXPECT_FALSE(a.inTransition());
    EXPECT_NEAR(degreesOf(spine), 60.0f, 1e-3f);
}

TEST_F(AnimatorTest, InterruptedCrossfadeContinuesFromTheShownPose) {
    auto& a = animate(mechanic, locomotion(0.4f));
    frames(1);
    a.setFloat("Speed", 0.15f);
    frames(11);  // halfway to walk: 30 degrees shown
    a.setBool("PickUp", true);
    frames(1);  // the fade to pickup starts from there

    EXPECT_EQ(a.currentStateName(), "pickup");
    EXPECT_NEAR(degreesOf(spine), 30.0f, 1e-2f);
    // The new fade starts from the 30 degrees last shown, so its middle is (30 + 90) / 2 = 60.
    // Fading from the full walk pose would give 75 here and a jump at the moment of interruption.
    frames(10);  // halfway from 30 to 90
    EXPECT_NEAR(degreesOf(spine), 60.0f, 1e-2f);
}

TEST_F(AnimatorTest, BlendStateMixesClipsByItsParameter) {
    auto c = locomotion();
    // The other transitions start from idle, walk or pickup, or need "PickUp", so changing Speed
    // moves the blend without leaving this state.
    c->addState({.name = "move",
                 .blendParameter = "Speed",
                 .blend = {{0, pose("stand", 0)}, {1, pose("go", 60, 1.2f)}}});
    c->setDefaultState("move");
    auto& a = animate(mechanic, c);

    a.setFloat("Speed", 0.5f);
    frames(1);

    // Speed 0.5 is midway between the thresholds 0 and 1, so both clips weigh half: 30 degrees and
    // 0.6 forward, in the same frame and without a transition.
    EXPECT_NEAR(degreesOf(spine), 30.0f, 1e-2f);
    EXPECT_NEAR(a.rootVelocity().z, 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, ACopyAnimatesItsOwnJoints) {
    auto& a = animate(mechanic, locomotion());
    frames(1);  // the original has found its joints

    // Copied after the joints were found: the copy has to find its own, as joints kept from the
    // original would make it bend the original's spine.
    ww::SceneObject& copy = engine.instantiate(mechanic);
    copy.getComponent<ww::Animator>()->setFloat("Speed", 0.15f);
    // One frame to take the transition to walk and one more in that state.
    frames(2);

    EXPECT_EQ(a.currentStateName(), "idle");
    EXPECT_NEAR(degreesOf(spine), 0.0f, 1e-3f);
    // The first child's first child is the copy's own spine, matching mechanic > hips > spine.
    EXPECT_NEAR(degreesOf(*copy.child(0)->child(0)), 60.0f, 1e-3f);
}

}  // namespace
