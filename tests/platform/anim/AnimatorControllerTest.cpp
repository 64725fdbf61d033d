/*
 * Builds a controller definition and checks what it accepts, refuses and derives from it, without
 * an animator or an engine. Each test starts from the fixture's two parameters and two states, and
 * the indices it expects follow from the order in which those were added. Refusals are checked
 * twice: by the false result with its logged reason, and by the definition staying unchanged.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Cond = ww::AnimatorCondition;

// One identity rotation key is enough to make a clip that names a joint; the joint argument lets
// tests choose which clips share one.
ww::MotionClipPtr clip(const char* name, const char* joint = "hip") {
    auto c = std::make_shared<ww::MotionClip>(name, 1.0f, true);
    c->addRotationKey(joint, 0.0f, glm::quat(1, 0, 0, 0));
    return c;
}

class AnimatorControllerTest : public ::testing::Test {
protected:
    // Order matters here: "Speed" gets index 0 and "PickUp" index 1, "idle" is the default state
    // as the first one added, and the joints are numbered hip 0, spine 1.
    void SetUp() override {
        ww::Log::clearRecent();
        c.addFloat("Speed");
        c.addBool("PickUp");
        c.addState({.name = "idle", .clip = clip("idle")});
        c.addState({.name = "walk", .clip = clip("walk", "spine")});
    }
    ww::AnimatorController c{"mechanic"};
};

TEST_F(AnimatorControllerTest, ParameterIdsAreTheStableHashOfTheName) {
    // The hash is unsigned while the id is a signed int: 0xe40c292c is 3826002220, and less 2^32
    // that is -468965076. Checking it at compile time also proves that the function is constexpr.
    static_assert(ww::animatorParameterId("a") == -468965076, "FNV-1a 32 of \"a\" is 0xe40c292c");
    EXPECT_EQ(ww::animatorParameterId("Speed"), 174817312);
    EXPECT_EQ(c.parameterIndex(ww::animatorParameterId("PickUp")), 1);
    EXPECT_EQ(c.parameterIndex("PickUp"), 1);
    // Lookup is case-sensitive, and -1 means not found.
    EXPECT_EQ(c.parameterIndex("Pickup"), -1);
}

TEST_F(AnimatorControllerTest, FaultyDefinitionsAreRefusedWithTheirReason) {
    struct Case {
        ww::AnimatorTransitionDef def;
        const char* logged;
    };
    // A definition without `from` is an any-state transition, so the condition cases need no valid
    // source state.
    const Case cases[] = {
        {{.from = "idle", .to = "run"}, "transition idle -> run refused, its target state does not exist"},
        {{.from = "jog", .to = "idle"}, "transition jog -> idle refused, its source state does not exist"},
        {{.to = "walk", .conditions = {Cond::greater("PickUp", 0)}}, "the parameter is a bool"},
        {{.to = "walk", .conditions = {Cond::isTrue("Speed")}}, "the parameter is a float"},
        {{.to = "walk", .conditions = {Cond::isTrue("Jump")}}, "'Jump': the parameter is not a parameter"},
        {{.from = "idle", .to = "walk", .duration = -1}, "its duration is not 0 or more seconds"},
    };
    for (const Case& k : cases) {
        EXPECT_FALSE(c.addTransition(k.def)) << k.logged;
        EXPECT_TRUE(ww::Log::contains(k.logged)) << k.logged;
    }
    EXPECT_TRUE(c.transitions().empty());
}

TEST_F(AnimatorControllerTest, StatesAndParametersAreCheckedToo) {
    EXPECT_FALSE(c.addFloat("Speed"));
    EXPECT_FALSE(c.addState({.name = "idle", .clip = clip("again")}));
    EXPECT_FALSE(c.addState({.name = "empty"}));
    // A blend parameter has to be a float; "PickUp" exists but is a bool, so existence alone is
    // not enough.
    EXPECT_FALSE(c.addState({.name = "blend", .blendParameter = "PickUp", .blend = {{0, clip("a")}}}));
    EXPECT_FALSE(c.addState({.name = "fast", .clip = clip("f"), .speedParameter = "Nope"}));
    EXPECT_FALSE(c.setDefaultState("nowhere"));

    EXPECT_EQ(c.states().size(), 2u);
    EXPECT_EQ(c.defaultState(), 0);
    EXPECT_TRUE(
        ww::Log::contains("state 'blend' refused, its blend parameter 'PickUp' is not a float parameter"));
}

TEST_F(AnimatorControllerTest, AnyStateTransitionsComeFirstAndJointsAreListedOnce) {
    c.addTransition({.from = "idle", .to = "walk", .conditions = {Cond::greater("Speed", 0.1f)}});
    c.addTransition({.to = "idle", .conditions = {Cond::isTrue("PickUp")}});
    c.addState({.name = "both", .clip = clip("both", "spine")});

    ASSERT_EQ(c.transitions().size(), 2u);
    // The any-state transition was added second but is stored first, with -1 as its source, so it
    // is considered ahead of those of a single state.
    EXPECT_EQ(c.transitions()[0].from, -1);
    EXPECT_EQ(c.joints(), (std::vector<std::string>{"hip", "spine"}));
    // "both" animates spine, which "walk" already listed, so its clip refers to the existing slot
    // 1 and adds no joint.
    EXPECT_EQ(c.states()[2].motions[0].slots, std::vector<int>{1});
}

TEST_F(AnimatorControllerTest, BlendPairPicksTheNeighboursOfTheValue) {
    // The thresholds are given unsorted; the indices expected below refer to them in ascending
    // order: 0 stand, 1 walk, 2 run.
    c.addState({.name = "move",
                .blendParameter = "Speed",
                .blend = {{1.0f, clip("run")}, {0.0f, clip("stand")}, {0.5f, clip("walk")}}});
    const auto& move = c.states().back();
    struct Case {
        float value;
        int a, b;
        float weightB;
    };
    // Inside the range the weight is the share of the upper neighbour: 0.75 gives (0.75 - 0.5) /
    // (1 - 0.5) = 0.5 between 1 and 2. A value on the middle threshold counts as the full weight
    // of the lower pair. Outside the range both indices name the same end clip, and NaN falls back
    // to the first.
    for (Case k : {Case{-1, 0, 0, 0}, Case{0, 0, 0, 0}, Case{0.25f, 0, 1, 0.5f}, Case{0.5f, 0, 1, 1},
                   Case{0.75f, 1, 2, 0.5f}, Case{3, 2, 2, 0}, Case{NAN, 0, 0, 0}}) {
        // Started at values no case expects, so an output left unwritten would fail.
        int a = -1, b = -1;
        float w = -1;
        ww::AnimatorController::blendPair(move, k.value, a, b, w);
        EXPECT_EQ(a, k.a) << k.value;
        EXPECT_EQ(b, k.b) << k.value;
        EXPECT_FLOAT_EQ(w, k.weightB) << k.value;
    }
    EXPECT_EQ(move.motions[0].clip->name(), "stand");
}

}  // namespace
