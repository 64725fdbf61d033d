/*
 * Drives coroutines and delayed calls by name through whole engine frames and checks when each
 * step runs. One component serves both: its coroutine records the game time at each resume, and
 * its plain methods, listed in an operation table, count the calls made by name. The fixture
 * advances the engine by a fixed step, so waits can be counted in frames: 0.5 s is 30 frames of
 * 1/60 s.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sequencer : ww::Component {
    std::vector<double> marks;
    int calls = 0;
    int lastArg = -1;

    // The size of marks tells how far the routine got: 1 while it waits, 2 once the wait is over,
    // 3 one frame later.
    ww::Routine steps(double wait) {
        marks.push_back(ww::Time::time());
        co_await ww::waitSeconds(wait);
        marks.push_back(ww::Time::time());
        co_await ww::nextFrame();
        marks.push_back(ww::Time::time());
    }
    void ping() { ++calls; }
    void pingWith(int v) {
        ++calls;
        lastArg = v;
    }
    std::span<const ww::Operation> operations() const override {
        // Static, because the returned span only points at the array and has to stay valid after
        // the call.
        static constexpr ww::Operation ops[] = {
            ww::op<&Sequencer::ping>("ping"),
            ww::op<&Sequencer::pingWith>("pingWith"),
        };
        return ops;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay above seq: members are initialised in order, and seq is created from the engine.
    ww::Engine engine;
    Sequencer& seq = engine.createObject("seq").addComponent<Sequencer>();
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

TEST_F(RoutineTest, FirstPartRunsInsideStartCall) {
    seq.startRoutine(seq.steps(0.5));
    EXPECT_EQ(seq.marks.size(), 1u);
}

TEST_F(RoutineTest, WaitCountsGameTimeWithoutFloatDrift) {
    seq.startRoutine(seq.steps(0.5));
    frames(29);
    EXPECT_EQ(seq.marks.size(), 1u);
    frames(1);  // 30 x 1/60 reaches 0.5 in this frame, not the next
    EXPECT_EQ(seq.marks.size(), 2u);
    frames(1);
    EXPECT_EQ(seq.marks.size(), 3u);
}

TEST_F(RoutineTest, PausedTimeScaleStretchesTinyWaitToOneRealSecond) {
    engine.setTimeScale(0.00001f);
    // Game time grows by 0.00001 / 60 s a frame, so this wait takes 60 frames.
    seq.startRoutine(seq.steps(0.00001));
    frames(59);
    EXPECT_EQ(seq.marks.size(), 1u);
    frames(1);  // one real second at 60 frames a second
    EXPECT_EQ(seq.marks.size(), 2u);
}

TEST_F(RoutineTest, DeactivationEndsRoutineForGood) {
    seq.startRoutine(seq.steps(0.1));
    seq.object().setActive(false);
    frames(20);
    // Reactivating does not resume the routine: 20 more frames are 0.33 s, well past the 0.1 s
    // wait, and there is still one mark.
    seq.object().setActive(true);
    frames(20);
    EXPECT_EQ(seq.marks.size(), 1u);
    EXPECT_EQ(engine.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
    seq.object().setActive(false);
    // Calling steps only creates the routine. Its first mark is made inside startRoutine, so a
    // refusal leaves marks empty.
    seq.startRoutine(seq.steps(0.1));
    EXPECT_TRUE(seq.marks.empty());
    EXPECT_TRUE(ww::Log::contains("a routine cannot start while the object is inactive"));
}

TEST_F(RoutineTest, DelayedCallsByNameRunOnceEachAfterTheirDelay) {
    seq.invokeLater("ping", 1.0);
    seq.invokeLater("ping", 1.0);
    seq.invokeLater("pingWith", 2.0, ww::OpArg::integer(4));
    // 59 frames stop just short of 1.0 s. The 60th runs both pings, as equal calls are not merged,
    // and 120 more reach 3.0 s, past the call due at 2.0 s.
    frames(59);
    EXPECT_EQ(seq.calls, 0);
    frames(1);
    EXPECT_EQ(seq.calls, 2);
    frames(120);
    EXPECT_EQ(seq.calls, 3);
    EXPECT_EQ(seq.lastArg, 4);
}

TEST_F(RoutineTest, DelayedCallSurvivesDeactivationButNotDestruction) {
    seq.invokeLater("ping", 0.1);
    seq.object().setActive(false);
    frames(10);
    EXPECT_EQ(seq.calls, 1);

    seq.invokeLater("ping", 0.1);
    engine.destroy(seq.object());
    frames(10);  // must not touch the destroyed component
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

TEST_F(RoutineTest, UnknownOperationIsLoggedOnceWithClassAndName) {
    // Drops earlier lines so that the count below covers this test alone.
    ww::Log::clearRecent();
    seq.invokeLater("noSuchThing", 0.0);
    seq.invokeLater("noSuchThing", 0.0);
    frames(2);
    int lines = 0;
    for (const auto& l : ww::Log::recent())
        if (l.find("noSuchThing") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.find("Sequencer"), std::string::npos);
        }
    EXPECT_EQ(lines, 1);
}

TEST_F(RoutineTest, OperationWithWrongArgumentKindIsRefused) {
    EXPECT_FALSE(seq.invoke("pingWith"));
    EXPECT_EQ(seq.calls, 0);
    EXPECT_TRUE(seq.invoke("pingWith", ww::OpArg::integer(2)));
    EXPECT_EQ(seq.lastArg, 2);
}

}  // namespace
