/*
 * Feeds clip events and phase steps to the free event functions and checks which events are fired,
 * refused or delivered. The lists are built with insertAnimationEvent(), so the walk over a step
 * runs on sorted, clamped times. Only the delivery test needs an engine; the others work on plain
 * vectors.
 */
#include "platform/anim/AnimationEvent.h"

#include "AnimTestSupport.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The insert result is ignored, so a refused time would simply be absent from the list. The
// operation names carry the time but are not compared; the tests look at the stored time.
std::vector<ww::AnimationEvent> eventsAt(std::initializer_list<float> times, float length) {
    std::vector<ww::AnimationEvent> events;
    for (float t : times) ww::insertAnimationEvent(events, "clip", length, t, "e" + std::to_string(t), {});
    return events;
}

// Times of the events fired for a phase step, in firing order.
std::vector<float> passed(const std::vector<ww::AnimationEvent>& events, float length, bool loop, double from,
                          double to, bool fromStart) {
    std::vector<float> out;
    ww::forEachEventPassed(events, length, loop, from, to, fromStart, [&](const ww::AnimationEvent& e) {
        out.push_back(e.time);
        // Returning true asks for the next event; false would end the walk early.
        return true;
    });
    return out;
}

TEST(AnimationEvent, PassedOncePerCrossingInTimeOrder) {
    // Given out of order on purpose: the expected lists are in time order, which depends on the
    // insertion having sorted them.
    const auto events = eventsAt({0.5f, 0.0f, 1.0f}, 1.0f);
    struct Case {
        bool loop;
        double from, to;
        bool fromStart;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {false, 0.0, 0.4, true, {0.0f}},   // entry fires time 0
        {false, 0.0, 0.4, false, {}},      // ...but only at entry
        {false, 0.4, 0.5, false, {0.5f}},  // end of the step included
        {false, 0.5, 0.6, false, {}},      // start excluded: no second call
        {false, 0.9, 3.0, false, {1.0f}},  // one-shot: nothing past its end
        {false, 1.0, 2.0, false, {}},      // held at the end: the end event is not repeated
        {true, 0.4, 2.6, false, {0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f}},  // every loop, in order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passed(events, 1.0f, c.loop, c.from, c.to, c.fromStart), c.expected)
            << "loop " << c.loop << " from " << c.from << " to " << c.to;
    }
}

// With no length there is no phase to wrap, even for a looping clip, so the single event fires on
// entry and not on later steps.
TEST(AnimationEvent, ZeroLengthClipFiresOnlyWhenItStarts) {
    const auto events = eventsAt({0.0f}, 0.0f);
    EXPECT_EQ(passed(events, 0.0f, true, 0.0, 0.0, true).size(), 1u);
    EXPECT_TRUE(passed(events, 0.0f, true, 0.0, 0.0, false).empty());
}

TEST(AnimationEvent, StopsWhenTheReceiverSaysSoAndCapsRunawayLoops) {
    const auto events = eventsAt({0.25f, 0.75f}, 1.0f);
    int calls = 0;
    // The crossings are at 0.25, 0.75 and 1.25; the third callback returns false, which ends the
    // walk with most of the five loops left and makes the whole call return false.
    EXPECT_FALSE(ww::forEachEventPassed(events, 1.0f, true, 0.0, 5.0, false,
                                        [&](const ww::AnimationEvent&) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);

    // This callback would return true, so the false result comes from the cap itself. Zero calls
    // shows that a step of a million loops is dropped whole, not cut short after some events.
    calls = 0;
    EXPECT_FALSE(ww::forEachEventPassed(events, 1.0f, true, 0.0, 1e6, false,
                                        [&](const ww::AnimationEvent&) { return ++calls > 0; }));
    EXPECT_EQ(calls, 0);
}

TEST(AnimationEvent, InsertKeepsOrderAndRefusesBadEvents) {
    ww::Log::clearRecent();
    std::vector<ww::AnimationEvent> events;
    EXPECT_TRUE(ww::insertAnimationEvent(events, "pick", 1.0f, 0.8f, "PickedUp", {}));
    EXPECT_TRUE(ww::insertAnimationEvent(events, "pick", 1.0f, 0.2f, "PickingUp", {}));
    // An event past the end is accepted but moved to 1.0 and logged, while a NaN time or an empty
    // operation name is refused outright.
    EXPECT_TRUE(ww::insertAnimationEvent(events, "pick", 1.0f, 3.0f, "late", {}));
    EXPECT_FALSE(ww::insertAnimationEvent(events, "pick", 1.0f, NAN, "nan", {}));
    EXPECT_FALSE(ww::insertAnimationEvent(events, "pick", 1.0f, 0.5f, "", {}));

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].operation, "PickingUp");
    EXPECT_EQ(events[1].operation, "PickedUp");
    EXPECT_FLOAT_EQ(events[2].time, 1.0f);  // clamped to the end
    EXPECT_TRUE(ww::Log::contains("Clip 'pick': event 'late' at 3 s lies outside the clip"));
}

TEST(AnimationEvent, SendReachesEveryComponentThatOffersTheOperation) {
    ww::Engine engine;
    auto& o = engine.createObject("mechanic");
    auto& first = o.addComponent<animtest::EventLog>();
    auto& second = o.addComponent<animtest::EventLog>();
    second.setEnabled(false);  // disabled scripts still receive clip events

    // The result is true when some component took the event and false when none offers the
    // operation.
    EXPECT_TRUE(ww::sendAnimationEvent(o, {0.0f, "onValue", ww::OpArg::integer(7)}));
    EXPECT_FALSE(ww::sendAnimationEvent(o, {0.0f, "nobodyHasThis", {}}));

    EXPECT_EQ(first.args, std::vector<int>{7});
    EXPECT_EQ(second.args, std::vector<int>{7});
}

}  // namespace
