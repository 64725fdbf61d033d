/*
 * Checks that a ww::Ref turns empty when the component or transform it points at goes away,
 * through a scene change or a destroy call, and that copies and conversions to a base type keep
 * the same target. The components here count calls made through an interface or record what their
 * Ref says inside their own onDestroy. The engine is driven by hand, one scene load or frame at a
 * time.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual void heard() = 0;
};
struct Ear : ww::Component, Listener {
    int n = 0;
    void heard() override { ++n; }
};

TEST(Ref, ReadsEmptyOnceTargetIsDestroyedOrSceneEnds) {
    ww::Engine engine;
    engine.registerScene("A", [](ww::Scene& s) { s.create("ear").addComponent<Ear>(); });
    engine.registerScene("B", [](ww::Scene&) {});
    engine.loadSceneNow("A");

    ww::Ref<Listener> listener(engine.findFirst<Ear>());
    ww::Ref<ww::Transform> t(engine.find("ear")->transform());
    ASSERT_TRUE(listener);
    listener->heard();
    EXPECT_EQ(engine.findFirst<Ear>()->n, 1);

    engine.loadSceneNow("B");
    EXPECT_FALSE(listener);
    EXPECT_FALSE(t);
    EXPECT_EQ(listener.get(), nullptr);
}

TEST(Ref, CopiesShareTargetAndEmptyRefIsFalse) {
    ww::Engine engine;
    auto& ear = engine.createObject("ear").addComponent<Ear>();
    ww::Ref<Ear> a(ear);
    ww::Ref<ww::Component> b = a;
    ww::Ref<Ear> none;
    EXPECT_EQ(b.get(), &ear);
    EXPECT_FALSE(none);
    EXPECT_TRUE(a == ww::Ref<Ear>(ear));
}

struct Watcher : ww::Component {
    ww::Ref<Ear> ear;
    bool sawEarDuringDestroy = true;
    void onDestroy() override { sawEarDuringDestroy = static_cast<bool>(ear); }
};

TEST(Ref, ReadsEmptyAsSoonAsItsTargetIsDestroyedEvenBeforeItIsFreed) {
    ww::Engine engine;
    auto& ear = engine.createObject("ear").addComponent<Ear>();
    auto& watcher = engine.createObject("watcher").addComponent<Watcher>();
    watcher.ear = ear;
    // Starts true, like the watcher's flag, so the final check fails if either onDestroy never
    // runs.
    bool seen = true;
    struct Spy : ww::Component {
        Watcher* w;
        bool* out;
        void onDestroy() override { *out = w->sawEarDuringDestroy; }
    };
    engine.destroy(ear.object());
    engine.destroy(watcher.object());
    // The result leaves through the spy's onDestroy, queued after the watcher's, so the test need
    // not read the watcher after the frame that destroys it.
    auto& spy = engine.createObject("spy").addComponent<Spy>();
    spy.w = &watcher;
    spy.out = &seen;
    engine.destroy(spy.object());
    engine.frame(0.02);
    EXPECT_FALSE(seen);  // the ear was destroyed first, so the watcher saw an empty Ref
}

}  // namespace
