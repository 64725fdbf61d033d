/*
 * Runs ww::Engine frame by frame and checks when hooks, scene changes, destruction and services
 * take effect. A Recorder component writes "label:hook" entries into one global list, and tests
 * compare that list, or counts in it, with the order a frame should give. The list outlives a
 * test, so the fixture empties it first, and several tests empty it again once the setup hooks
 * have run. The later tests query the engine directly: what a search finds, and what a copied
 * template shares with its original.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

struct Recorder : ww::Component {
    std::string label = "r";
    void onCreate() override { g_events.push_back(label + ":create"); }
    void onEnable() override { g_events.push_back(label + ":enable"); }
    void onDisable() override { g_events.push_back(label + ":disable"); }
    void beforeFirstFrame() override { g_events.push_back(label + ":first"); }
    void everyFrame() override { g_events.push_back(label + ":frame"); }
    void everyPhysicsStep() override { g_events.push_back(label + ":step"); }
    void onDestroy() override { g_events.push_back(label + ":destroy"); }
};

int count(const std::string& e) { return static_cast<int>(std::count(g_events.begin(), g_events.end(), e)); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    ww::Engine engine;
};

TEST_F(EngineTest, ObjectLoadedInactiveIsCreatedOnFirstActivation) {
    engine.registerScene("S", [](ww::Scene& s) {
        auto& o = s.create("late");
        // Switched off before the component is added, so the load itself creates nothing and a
        // whole frame leaves the list empty.
        o.setActive(false);
        o.addComponent<Recorder>().label = "late";
    });
    engine.loadSceneNow("S");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(g_events.empty());

    engine.find("late");  // inactive: not found
    EXPECT_EQ(engine.find("late"), nullptr);
    engine.findIncludingInactive("late")->setActive(true);
    engine.frame(1.0 / 60);

    // Physics steps are 0.02 s long. The first frame's 1/60 s is too short for one, but the time
    // carries over: with the second frame there are 0.033 s, so exactly one step appears, between
    // the first-frame hook and the frame hook.
    const std::vector<std::string> expected{"late:create", "late:enable", "late:first", "late:step",
                                            "late:frame"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(EngineTest, FrameRunsZeroOneOrSeveralPhysicsSteps) {
    engine.createObject("o").addComponent<Recorder>();
    struct Case {
        double delta;
        int steps;
    };
    // accumulator carries over: 0.01 (0), +0.01 (1), 0.05 (2, 0.01 left), 0.01 (1)
    for (Case c : {Case{0.01, 0}, Case{0.01, 1}, Case{0.05, 2}, Case{0.01, 1}}) {
        g_events.clear();
        engine.frame(c.delta);
        EXPECT_EQ(count("r:step"), c.steps) << "delta " << c.delta;
        EXPECT_EQ(count("r:frame"), 1);
    }
}

TEST_F(EngineTest, FirstFrameHookPrecedesEveryFrameAndPhysics) {
    engine.createObject("o").addComponent<Recorder>();
    // 0.05 s holds two physics steps, so step entries stand between the first three entries and
    // the closing frame entry.
    engine.frame(0.05);
    ASSERT_GE(g_events.size(), 3u);
    EXPECT_EQ(g_events[0], "r:create");
    EXPECT_EQ(g_events[1], "r:enable");
    EXPECT_EQ(g_events[2], "r:first");
    EXPECT_EQ(g_events.back(), "r:frame");
}

TEST_F(EngineTest, NothingOfADeactivatedObjectRuns) {
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent);
    // Hooks that ran inside addComponent were logged under the default label "r", before this
    // assignment; the clear below drops them.
    child.addComponent<Recorder>().label = "child";
    engine.frame(0.02);
    g_events.clear();

    parent.setActive(false);
    engine.frame(0.1);

    // The disable entry comes from switching off the parent. The 0.1 s frame would have added
    // steps and a frame entry if the child still ran.
    EXPECT_EQ(g_events, std::vector<std::string>{"child:disable"});
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(EngineTest, DisabledComponentSkipsHooksButObjectStaysActive) {
    auto& rec = engine.createObject("o").addComponent<Recorder>();
    engine.frame(0.02);
    rec.setEnabled(false);
    g_events.clear();
    engine.frame(0.02);
    EXPECT_TRUE(g_events.empty());
    rec.setEnabled(true);
    // Enabling runs its hook at once, without a frame, and repeats neither the create nor the
    // first-frame hook.
    EXPECT_EQ(g_events, std::vector<std::string>{"r:enable"});
}

TEST_F(EngineTest, DestructionTakesEffectAtEndOfFrame) {
    auto& o = engine.createObject("doomed");
    auto& rec = o.addComponent<Recorder>();
    // The refs turn false once their target is gone, while o and rec are plain references that
    // must not be used after the second frame.
    ww::Ref<Recorder> ref(rec);
    ww::Ref<ww::SceneObject> objRef(o);
    engine.frame(0.02);

    engine.destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Cleared after destroy(), so the count below shows that onDestroy runs during the frame and
    // not inside that call.
    g_events.clear();
    engine.frame(0.02);

    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(engine.findIncludingInactive("doomed"), nullptr);
    EXPECT_EQ(count("r:destroy"), 1);
}

TEST_F(EngineTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
    engine.registerScene("A", [](ww::Scene& s) {
        s.create("a").addComponent<Recorder>().label = "a";
        s.create("keeper");
    });
    engine.registerScene("B", [](ww::Scene& s) { s.create("b"); });
    engine.loadSceneNow("A");
    engine.keepAcrossLoads(*engine.find("keeper"));

    // Only requests the change, unlike loadSceneNow, so "a" can still be found until the frame
    // below ends.
    engine.loadScene("B");
    EXPECT_NE(engine.find("a"), nullptr);  // takes effect at the end of the frame
    engine.frame(0.02);

    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(engine.find("a"), nullptr);
    EXPECT_NE(engine.find("b"), nullptr);
    EXPECT_NE(engine.find("keeper"), nullptr);
    EXPECT_EQ(count("a:destroy"), 1);
}

TEST_F(EngineTest, UnknownSceneIsRefusedAndCurrentStays) {
    engine.registerScene("A", [](ww::Scene& s) { s.create("a"); });
    engine.loadSceneNow("A");
    engine.loadScene("Nowhere");
    engine.frame(0.02);
    EXPECT_EQ(engine.activeSceneName(), "A");
    EXPECT_TRUE(ww::Log::contains("Scene 'Nowhere' does not exist"));
}

struct LateService : ww::EngineService {
    explicit LateService(ww::Engine&) {}
};
// Asks for another service from inside its own hook, so the engine gains a service while it is
// running the service hooks.
struct SpawningService : ww::EngineService {
    explicit SpawningService(ww::Engine& e) : engine(e) {}
    void afterInput() override {
        // A first button click that plays a sound creates the mixer in here.
        engine.service<LateService>();
        ++calls;
    }
    ww::Engine& engine;
    int calls = 0;
};

TEST_F(EngineTest, ServiceCreatedInsideAServiceHookIsSafe) {
    auto& spawner = engine.service<SpawningService>();
    engine.frame(0.02);
    engine.frame(0.02);
    EXPECT_EQ(spawner.calls, 2);
    EXPECT_NE(engine.findService<LateService>(), nullptr);
}

struct Base : ww::Component {};
struct Derived : Base {};

TEST_F(EngineTest, FindFirstSeesDerivedClassesAndSkipsInactive) {
    // Made first and of the exact type, so a search that ignored activity would return it instead
    // of the Derived one.
    auto& hidden = engine.createObject("hidden");
    hidden.addComponent<Base>();
    hidden.setActive(false);
    auto& d = engine.createObject("d").addComponent<Derived>();
    EXPECT_EQ(engine.findFirst<Base>(), &d);
    d.setEnabled(false);
    EXPECT_EQ(engine.findFirst<Base>(), nullptr);
}

struct Counter : ww::Component {
    int hits = 0;
    ww::Ref<ww::SceneObject> outside;
    void hit() { ++hits; }
    std::span<const ww::Operation> operations() const override {
        static constexpr ww::Operation ops[] = {ww::op<&Counter::hit>("hit")};
        return ops;
    }
};

TEST_F(EngineTest, InstantiateCopiesTreeAndFieldsKeepingOutsideReferences) {
    auto& outside = engine.createObject("outside");
    auto& tmpl = engine.createObject("marker");
    tmpl.setActive(false);
    tmpl.setTag("Marker");
    engine.createObject("ring", &tmpl).transform().setLocalPosition({0, 1, 0});
    auto& c = tmpl.addComponent<Counter>();
    c.hits = 7;
    // Points outside the copied tree, so the copy must refer to this same object and not to a
    // duplicate.
    c.outside = outside;

    auto& copy = engine.instantiate(tmpl);

    EXPECT_NE(&copy, &tmpl);
    EXPECT_EQ(copy.tag(), "Marker");
    EXPECT_FALSE(copy.activeSelf());
    ASSERT_EQ(copy.transform().childCount(), 1u);
    EXPECT_EQ(copy.child(0)->transform().localPosition().y, 1.0f);
    auto* cc = copy.getComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, &c);
    EXPECT_EQ(cc->hits, 7);
    EXPECT_EQ(cc->outside.get(), &outside);
}

}  // namespace
