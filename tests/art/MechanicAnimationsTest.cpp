/*
 * Plays the mechanic's animator controller on a built rig at 60 frames a second and checks which
 * state each parameter leads to, how the body moves and which clip events fire. Two tests first
 * inspect the controller alone: its parameters, its default state and the joints its clips pose.
 * The others set parameters, run the engine for some time and then read the state name, a joint or
 * the recorded events. The run lengths leave room for crossfades, so a pose or position read too
 * early would still hold part of the previous state.
 */
#include "art/MechanicAnimations.h"

#include "art/Character.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Type = ww::AnimatorParameterType;

// Stands in for the mechanic's pickingUp and switchHands components: records
// the clip events it receives; pickUp clears "PickUp" as switchHands does.
struct HandEvents : ww::Component {
    std::vector<std::string> calls;
    // When false, "PickUp" stays on after the clip's event, which lets a test see what the
    // controller does with a request nobody withdraws.
    bool clearPickUp = true;

    void PickingUp() { calls.push_back("PickingUp"); }
    void PickedUp() { calls.push_back("PickedUp"); }
    void switchToLeft() { calls.push_back("switchToLeft"); }
    void switchToRight() { calls.push_back("switchToRight"); }
    void pickUp() {
        calls.push_back("pickUp");
        // Looks for the Animator on its own object, so both components must be added to the same
        // one.
        if (clearPickUp) object().getComponent<ww::Animator>()->setBool("PickUp", false);
    }
    // Maps event names to member functions. The table is static because the returned span only
    // points at it and would dangle if the array were local to the call.
    std::span<const ww::Operation> operations() const override {
        static constexpr ww::Operation ops[] = {
            ww::op<&HandEvents::PickingUp>("PickingUp"),
            ww::op<&HandEvents::PickedUp>("PickedUp"),
            ww::op<&HandEvents::switchToLeft>("switchToLeft"),
            ww::op<&HandEvents::switchToRight>("switchToRight"),
            ww::op<&HandEvents::pickUp>("pickUp"),
        };
        return ops;
    }
};

TEST(MechanicController, DeclaresEveryParameterWithItsKind) {
    const auto c = art::makeMechanicController();
    const struct {
        const char* name;
        Type type;
    } expected[] = {
        {"Speed", Type::Float},
        {"H", Type::Float},
        {"V", Type::Float},
        {"Jump", Type::Bool},
        {"Fly", Type::Bool},
        {"Grounded", Type::Bool},
        {"PickUp", Type::Bool},
        {"Stride", Type::Float},
        {"WheelRepair", Type::Float},
        {"painting", Type::Float},
        {"hammerHtting", Type::Float},
        {"stickering", Type::Float},
        {"engineRepair", Type::Float},
        {"lightRepair", Type::Float},
        {"RepairingWheel", Type::Bool},
        {"isPainting", Type::Bool},
        {"hammerUse", Type::Bool},
        {"isStickering", Type::Bool},
        {"isEngineRepair", Type::Bool},
        {"isLightRepair", Type::Bool},
    };
    // Names are matched letter for letter. A missing one gives a negative index, so the assertion
    // must stop the test before that index is used.
    for (const auto& e : expected) {
        const int i = c->parameterIndex(e.name);
        ASSERT_GE(i, 0) << e.name;
        EXPECT_EQ(c->parameters()[static_cast<std::size_t>(i)].type, e.type) << e.name;
    }
    // The loop proves that the expected parameters exist; equal counts prove that the controller
    // declares no others.
    EXPECT_EQ(c->parameters().size(), std::size(expected));
    EXPECT_EQ(c->states()[static_cast<std::size_t>(c->defaultState())].name, art::mechanic_state::idle);
}

TEST(MechanicController, ClipsPoseOnlyJointsOfTheRigAndPoseThemAll) {
    // The set of rig joint names is what the controller's joints are held against: a joint the rig
    // lacks would leave a track with nothing to move.
    std::set<std::string> rig;
    for (const art::MechanicJoint& j : art::kMechanicJoints) rig.emplace(j.name);
    const auto c = art::makeMechanicController();
    for (const std::string& j : c->joints()) EXPECT_TRUE(rig.count(j)) << j;
    // A clip that left a joint out would leave it where the state before put it.
    for (const auto& state : c->states())
        for (const auto& motion : state.motions) {
            EXPECT_EQ(motion.clip->tracks().size(), c->joints().size()) << motion.clip->name();
            // A track without rotation keys would satisfy the count above and still pose nothing.
            for (const auto& track : motion.clip->tracks())
                EXPECT_FALSE(track.rotations.empty()) << track.joint;
        }
}

class MechanicAnimatorTest : public ::testing::Test {
protected:
    // The rig and both components already exist here, since they are member initialisers. Root
    // motion is switched on because the walk test expects the clip itself to move the object.
    void SetUp() override {
        ww::Log::clearRecent();
        animator.controller = art::makeMechanicController();
        animator.applyRootMotion = true;
    }
    void run(double seconds) {
        // Rounds to whole frames, so a product that lands just under a whole number doesn't lose
        // one. run(0.3) plays 18 frames and run(1.0 / 60.0) exactly one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) engine.frame(1.0 / 60.0);
    }
    const std::string& state() const { return animator.currentStateName(); }
    // The male's joint (built first, so found first).
    ww::Transform& joint(const char* name) {
        ww::SceneObject* o = engine.find(name);
        // Throwing fails the test with the joint's name in the message, where a null result would
        // crash the whole run.
        if (!o) throw std::runtime_error(std::string("no joint ") + name);
        return o->transform();
    }

    // Initialised from top to bottom: the engine holds the rig, the rig carries the animator, and
    // the event recorder sits on the same object as the animator.
    ww::Engine engine;
    art::MechanicMaterials materials = art::makeMechanicMaterials(art::Gender::Male);
    ww::SceneObject& mechanic = art::buildMechanic(engine, nullptr, art::Gender::Male, materials);
    ww::Animator& animator = mechanic.addComponent<ww::Animator>();
    HandEvents& hands = mechanic.addComponent<HandEvents>();
};

TEST_F(MechanicAnimatorTest, WalksForwardAlongItsFacingByRootMotion) {
    // A quarter turn about y takes the model's forward +z to +x. Walking must then change x and
    // leave z alone, which shows that root motion follows the facing instead of a fixed world
    // axis.
    mechanic.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
    run(0.5);
    EXPECT_EQ(state(), "Idle");
    EXPECT_NEAR(mechanic.transform().position().x, 0.0f, 1e-4f);

    animator.setFloat("Speed", 0.15f);
    run(2.0);
    EXPECT_EQ(state(), "Walk");
    const glm::vec3 p = mechanic.transform().position();
    // Two seconds at full speed would cover 2.0 times the walk speed. The lower limit of 1.6
    // allows for the slow start, and the upper one of 2.05 catches motion applied twice.
    EXPECT_GT(p.x, art::kMechanicWalkSpeed * 1.6f);  // less the crossfade in
    EXPECT_LT(p.x, art::kMechanicWalkSpeed * 2.05f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);

    animator.setFloat("Speed", 0.0f);
    run(0.5);
    EXPECT_EQ(state(), "Idle");
    // Measured half a second after the stop, once the walk has faded out; from here on even a
    // small drift in Idle fails.
    const float stopped = mechanic.transform().position().x;
    run(1.0);
    EXPECT_NEAR(mechanic.transform().position().x, stopped, 1e-4f);
}

TEST_F(MechanicAnimatorTest, SpeedThresholdSeparatesWalkFromIdle) {
    const struct {
        float speed;
        const char* state;
    } cases[] = {{0.06f, "Walk"}, {0.04f, "Idle"}, {0.15f, "Walk"}, {0.0f, "Idle"}};
    // The cases alternate between the two states, so each one forces a transition. The threshold
    // must lie between 0.04 and 0.06 in both directions.
    for (const auto& c : cases) {
        animator.setFloat("Speed", c.speed);
        run(0.3);
        EXPECT_EQ(state(), c.state) << "Speed " << c.speed;
    }
}

TEST_F(MechanicAnimatorTest, EachToolBoolEntersItsStateAndLeavesToIdle) {
    for (const art::MechanicTool& t : art::kMechanicTools) {
        animator.setBool(t.boolParameter, true);
        run(0.2);
        EXPECT_EQ(state(), t.state) << t.boolParameter;
        animator.setFloat("Speed", 0.15f);  // frozen input keeps raising it; the tool state holds
        run(0.2);
        EXPECT_EQ(state(), t.state) << t.boolParameter;
        // Speed goes back to zero before the bool is lowered; otherwise the mechanic could leave
        // the tool state and walk off instead of resting in Idle.
        animator.setFloat("Speed", 0.0f);
        animator.setBool(t.boolParameter, false);
        run(0.2);
        EXPECT_EQ(state(), "Idle") << t.boolParameter;
    }
}

TEST_F(MechanicAnimatorTest, WheelRepairValuesKneelWorkAndStandUp) {
    animator.setBool("RepairingWheel", true);
    // The float picks the pose within one state: 0.6 works on its knees, 0.4 pauses there, 0.85 is
    // partway up and 1.0 stands. The height of the hips tells these apart.
    animator.setFloat("WheelRepair", 0.6f);
    run(1.0);
    ASSERT_EQ(state(), "WheelRepair");
    EXPECT_LT(joint("Hips").localPosition().y, 0.6f) << "working kneels at the wheel";
    animator.setFloat("WheelRepair", 0.4f);
    run(0.2);
    EXPECT_LT(joint("Hips").localPosition().y, 0.6f) << "a pause keeps kneeling";
    animator.setFloat("WheelRepair", 0.85f);
    run(0.2);
    const float rising = joint("Hips").localPosition().y;
    // Being above the kneeling limit and at least 0.05 below standing proves a pose in between,
    // not a jump straight to the end.
    EXPECT_GT(rising, 0.6f);
    EXPECT_LT(rising, art::kMechanicHipsHeight - 0.05f);
    animator.setFloat("WheelRepair", 1.0f);
    run(0.2);
    EXPECT_NEAR(joint("Hips").localPosition().y, art::kMechanicHipsHeight, 0.01f) << "done stands";
}

TEST_F(MechanicAnimatorTest, StickeringRubsThenHoldsOneDonePoseFromTwoToThree) {
    animator.setBool("isStickering", true);
    auto armAt = [&](float value) {
        animator.setFloat("stickering", value);
        // A full second lets the arm settle at the new value before its rotation is read.
        run(1.0);
        return joint("RightUpperArm").localRotation();
    };
    const glm::quat rubbing = armAt(1.0f);
    const glm::quat two = armAt(2.0f), three = armAt(3.0f);
    // For unit quaternions the absolute dot product is the cosine of half the angle between them,
    // and abs is needed because q and -q are the same rotation. Above 0.9999 means within about
    // 1.6 degrees; below 0.99 means more than about 16 degrees apart.
    EXPECT_GT(std::abs(glm::dot(two, three)), 0.9999f);
    EXPECT_LT(std::abs(glm::dot(rubbing, two)), 0.99f);
}

TEST_F(MechanicAnimatorTest, PickUpFiresItsEventsInOrderAndReturnsToIdle) {
    animator.setBool("PickUp", true);
    run(0.1);
    EXPECT_EQ(state(), "PickUp");
    // Runs past the end of the clip, with 0.3 seconds to spare for the return to Idle.
    run(art::kPickUpLength + 0.3);
    // Comparing the whole list catches a repeated or missing event as well as a wrong order. The
    // recorder's pickUp lowers the bool before the clip ends, which is why it doesn't start over.
    EXPECT_EQ(hands.calls,
              (std::vector<std::string>{"PickingUp", "switchToLeft", "switchToRight", "pickUp", "PickedUp"}));
    EXPECT_FALSE(animator.getBool("PickUp"));
    EXPECT_EQ(state(), "Idle");
}

TEST_F(MechanicAnimatorTest, PickUpIsNeverCutShort) {
    animator.setBool("PickUp", true);
    run(0.3);
    // Raises several competing requests in the middle of the clip; none may interrupt it. Once it
    // ends, Painting must win although Fly, Jump and Speed are still asking too.
    animator.setBool("Fly", true);
    animator.setBool("Jump", true);
    animator.setFloat("Speed", 0.15f);
    animator.setBool("isPainting", true);
    run(0.5);
    EXPECT_EQ(state(), "PickUp");
    run(art::kPickUpLength);
    EXPECT_EQ(std::count(hands.calls.begin(), hands.calls.end(), "PickedUp"), 1);
    EXPECT_EQ(state(), "Painting") << "the repair waits for the pick-up, then starts";
}

TEST_F(MechanicAnimatorTest, PickUpStillRequestedAtItsEndPlaysAgain) {
    // Nothing lowers "PickUp" now, so the state has to start again from its beginning and fire its
    // events a second time.
    hands.clearPickUp = false;
    animator.setBool("PickUp", true);
    run(2.0 * art::kPickUpLength);  // both plays are past PickedUp; a third has not begun
    EXPECT_EQ(state(), "PickUp");
    EXPECT_EQ(std::count(hands.calls.begin(), hands.calls.end(), "PickingUp"), 2);
    EXPECT_EQ(std::count(hands.calls.begin(), hands.calls.end(), "PickedUp"), 2);
}

TEST_F(MechanicAnimatorTest, JumpPlaysOnceAndFlyHoldsWhileOn) {
    animator.setBool("Jump", true);
    // One frame with the bool raised must be enough to enter the state, and lowering it straight
    // afterwards must not cut the jump short.
    run(1.0 / 60.0);
    animator.setBool("Jump", false);  // the controller lowers it at the next step
    EXPECT_EQ(state(), "Jump");
    run(1.3);
    EXPECT_EQ(state(), "Idle");

    animator.setFloat("Speed", 0.15f);
    run(0.3);
    animator.setBool("Jump", true);
    run(1.0 / 60.0);
    animator.setBool("Jump", false);
    EXPECT_EQ(state(), "Jump");
    run(1.3);
    EXPECT_EQ(state(), "Walk") << "a jump from a walk lands walking";

    // Speed is still 0.15 here, so Fly has to hold against a request to walk. It is zeroed
    // together with Fly so that the landing ends in Idle.
    animator.setBool("Fly", true);
    run(3.0);
    EXPECT_EQ(state(), "Fly");
    animator.setBool("Fly", false);
    animator.setFloat("Speed", 0.0f);
    run(0.5);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(MechanicAnimatorTest, EveryStateFindsAllItsJointsOnBothMechanics) {
    ww::SceneObject& female = art::buildMechanic(engine, nullptr, art::Gender::Female,
                                                 art::makeMechanicMaterials(art::Gender::Female));
    // Both animators share one controller but are given their parameters separately, so each call
    // below has to be made on both.
    ww::Animator& other = art::addMechanicAnimator(female, animator.controller);
    // Without a receiver on the second mechanic, her pick-up events would cause the very log line
    // this test forbids.
    female.addComponent<HandEvents>();
    for (ww::Animator* a : {&animator, &other}) {
        a->setBool("Fly", true);
    }
    run(0.5);
    for (const art::MechanicTool& t : art::kMechanicTools) {
        for (ww::Animator* a : {&animator, &other}) {
            a->setBool("Fly", false);
            a->setBool(t.boolParameter, true);
        }
        run(0.4);
        // No frame runs between lowering one tool's bool and raising the next, so the animators
        // see both changes at once.
        for (ww::Animator* a : {&animator, &other}) a->setBool(t.boolParameter, false);
    }
    for (ww::Animator* a : {&animator, &other}) a->setBool("PickUp", true);
    run(2.5);
    // Read at the very end, because these complaints can appear only once the states have played
    // and the events have fired.
    EXPECT_FALSE(ww::Log::contains("is not among its descendants"));
    EXPECT_FALSE(ww::Log::contains("has no parameter"));
    EXPECT_FALSE(ww::Log::contains("has no receiver"));
}

}  // namespace
