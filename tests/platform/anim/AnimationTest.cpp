/*
 * Plays property clips on a small dialog > Panel > Title hierarchy by stepping the engine, then
 * reads back transforms, alpha values, events and log lines. Clips are built by the two helpers or
 * in the test, added to an Animation and started by play() or by enabling the object. Expected
 * values are linear blends between two keys at the elapsed time, so frame counts and step sizes
 * are part of each expectation.
 */
#include "platform/anim/Animation.h"

#include "AnimTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Property = ww::PropertyClip::Property;

// The closing clip of a dialog: the panel slides down 400 while the dialog shrinks to nothing.
std::shared_ptr<ww::PropertyClip> goneClip() {
    // Track paths are relative to the object holding the Animation: "Panel" is its child, and the
    // empty path is that object itself.
    auto c = std::make_shared<ww::PropertyClip>("storeDialogueGone", 1.0f);
    c->addKey("Panel", Property::LocalPosition, 0.0f, {0, 0, 0});
    c->addKey("Panel", Property::LocalPosition, 1.0f, {0, -400, 0});
    c->addKey("", Property::LocalScale, 0.0f, glm::vec3(1));
    c->addKey("", Property::LocalScale, 1.0f, glm::vec3(0));
    return c;
}

// Alpha runs linearly from `from` to `to` over one second on Panel, which also covers the objects
// below it.
std::shared_ptr<ww::PropertyClip> fadeClip(const char* name, float from, float to) {
    auto c = std::make_shared<ww::PropertyClip>(name, 1.0f);
    c->addAlphaKey("Panel", 0.0f, from);
    c->addAlphaKey("Panel", 1.0f, to);
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { ww::Log::clearRecent(); }
    // At the default step, 50 frames make one second, the length of the clips used here.
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    float panelY() const { return panel.transform().localPosition().y; }

    // The engine has to be declared before the references below, since members are initialised in
    // order and each one is created through it.
    ww::Engine engine;
    ww::SceneObject& dialog = engine.createObject("storeDialogue");
    ww::SceneObject& panel = engine.createObject("Panel", &dialog);
    ww::SceneObject& title = engine.createObject("Title", &panel);
    ww::Animation& anim = dialog.addComponent<ww::Animation>();
};

TEST_F(AnimationTest, ClipMovesAndScalesOverTimeAndHoldsItsEnd) {
    anim.addClip(goneClip());
    ASSERT_TRUE(anim.play("storeDialogueGone"));
    EXPECT_FLOAT_EQ(panelY(), 0.0f);  // the start shows at once

    // 25 frames are 0.5 s, half the clip: 0.5 * -400 = -200, and the scale is halfway from 1 to 0.
    frames(25);
    EXPECT_NEAR(panelY(), -200.0f, 0.01f);
    EXPECT_NEAR(dialog.transform().localScale().x, 0.5f, 1e-4f);

    // 55 frames in total are 1.1 s, past the end, so the last keys must be reached exactly and not
    // overshot.
    frames(30);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(panelY(), -400.0f);
    EXPECT_EQ(dialog.transform().localScale(), glm::vec3(0));
    // Changed by hand so that any further write by the ended clip would show.
    dialog.transform().setLocalScale(glm::vec3(1));
    frames(5);  // an ended clip writes nothing more
    EXPECT_EQ(dialog.transform().localScale(), glm::vec3(1));
}

TEST_F(AnimationTest, AlphaReachesEveryFadeableAtAndBelowTheTarget) {
    auto& onDialog = dialog.addComponent<animtest::TestFade>();
    auto& onPanel = panel.addComponent<animtest::TestFade>();
    auto& onTitle = title.addComponent<animtest::TestFade>();
    title.setActive(false);  // hidden children fade too, so they show right when shown
    anim.addClip(fadeClip("notEnoughCoinsGone", 1, 0));

    anim.play("notEnoughCoinsGone");
    frames(25);

    EXPECT_NEAR(onPanel.value, 0.5f, 1e-4f);
    EXPECT_NEAR(onTitle.value, 0.5f, 1e-4f);
    // The dialog is above the track's target, so its own fadeable keeps its initial value.
    EXPECT_FLOAT_EQ(onDialog.value, 1.0f);
    frames(50);
    EXPECT_FLOAT_EQ(onTitle.value, 0.0f);
}

TEST_F(AnimationTest, UnknownClipIsRefusedAndLoggedOnce) {
    // With no clip added there is no default, which is logged separately from a wrong name.
    EXPECT_FALSE(anim.play());
    anim.addClip(goneClip());

    EXPECT_FALSE(anim.play("settingGoneAnim"));
    EXPECT_FALSE(anim.play("settingGoneAnim"));

    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(animtest::logLines("Animation on 'storeDialogue' has no clip 'settingGoneAnim'"), 1);
    EXPECT_EQ(animtest::logLines("Animation on 'storeDialogue' has no default clip"), 1);
}

TEST_F(AnimationTest, PlayRestartsAndStopLeavesTheValues) {
    anim.addClip(goneClip());
    anim.play();
    frames(26);
    // Playing the clip that is already running rewinds it and applies its first keys immediately,
    // without waiting for a frame.
    anim.play("storeDialogueGone");
    EXPECT_FLOAT_EQ(panelY(), 0.0f);

    // 0.1 s after the restart gives 0.1 * -400 = -40; stop() must leave that value, neither
    // rewinding nor finishing.
    frames(5);
    anim.stop();
    frames(10);

    EXPECT_FALSE(anim.isPlaying("storeDialogueGone"));
    EXPECT_NEAR(panelY(), -40.0f, 0.01f);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEachEnable) {
    // Hidden before playAutomatically is set, so that the activation below is the enable being
    // tested. The first clip added is the default one.
    dialog.setActive(false);
    anim.playAutomatically = true;
    anim.addClip(fadeClip("storeDialogueShow", 0, 1));
    anim.addClip(fadeClip("storeDialogueGone", 1, 0));
    auto& onPanel = panel.addComponent<animtest::TestFade>();

    dialog.setActive(true);
    EXPECT_TRUE(anim.isPlaying("storeDialogueShow"));
    EXPECT_FLOAT_EQ(onPanel.value, 0.0f);

    // The clip is 0.6 s in when the object is toggled; enabling it again starts from zero and does
    // not resume.
    frames(30);
    dialog.setActive(false);
    dialog.setActive(true);
    EXPECT_FLOAT_EQ(onPanel.value, 0.0f);
    EXPECT_NEAR(anim.time(), 0.0, 1e-9);
}

TEST_F(AnimationTest, TimeHoldsWhileTheObjectIsInactive) {
    anim.addClip(goneClip());
    anim.play();
    frames(10);
    dialog.setActive(false);
    frames(50);
    dialog.setActive(true);
    frames(10);

    // Only the 20 active frames count: 0.4 s, hence 0.4 * -400 = -160. The 50 inactive frames add
    // nothing.
    EXPECT_NEAR(anim.time(), 0.4, 1e-4);
    EXPECT_NEAR(panelY(), -160.0f, 0.05f);
}

TEST_F(AnimationTest, ClipEventsCallOperationsAndLoopsWrapTheirValues) {
    auto intro = std::make_shared<ww::PropertyClip>("intro", 1.0f);
    intro->addEvent(0.2f, "onStep");
    intro->addEvent(0.8f, "onOther");
    auto spin = std::make_shared<ww::PropertyClip>("spin", 1.0f, true);
    spin->addKey("", Property::LocalEuler, 0.0f, {0, 0, 0});
    spin->addKey("", Property::LocalEuler, 1.0f, {0, 0, 90});
    anim.addClip(intro);
    auto& log = dialog.addComponent<animtest::EventLog>();
    auto& spinner = panel.addComponent<ww::Animation>();
    spinner.addClip(spin);

    anim.play("intro");
    spinner.play("spin");
    frames(25);
    EXPECT_EQ(log.calls, std::vector<std::string>{"onStep"});
    frames(50);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"onStep", "onOther"}));
    frames(5, 0.05);  // 1.75 s into the loop of 1 s

    EXPECT_TRUE(spinner.isPlaying());
    // 75 frames of 0.02 s and 5 of 0.05 s make 1.75 s; wrapped into the loop that is 0.75, and
    // 0.75 * 90 = 67.5 degrees.
    EXPECT_NEAR(glm::degrees(glm::angle(panel.transform().localRotation())), 67.5f, 0.1f);
}

TEST_F(AnimationTest, TrackToAMissingChildIsLoggedOnce) {
    auto c = std::make_shared<ww::PropertyClip>("storeDialogueShow", 1.0f);
    c->addAlphaKey("Panel/Missing", 0.0f, 0.0f);
    anim.addClip(c);

    anim.play();
    // The missing path is met on play and over ten more frames, yet yields a single log line.
    frames(10);

    EXPECT_EQ(animtest::logLines("clip track path 'Panel/Missing' leads to no object"), 1);
}

}  // namespace
