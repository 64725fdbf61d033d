// Repair mode on the hand-built garage of the level tests: the real level
// controller, marker and task flow, with the mechanic given what repair mode
// reaches (animator parameters, fill bar, paint sprays, hands, sounds).

#include "level/LevelTestScene.h"

#include "art/MechanicAnimations.h"
#include "level/switchHands.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "scenes/SoundScene.h"
#include "ui/soundManagerGamePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::LevelSetup;

// Only parameters are added here, no states, so a value a test reads back is the one last written
// and not something a clip has moved. The tool parameters come from art::kMechanicTools, and the
// names spelled out in the tests have to match that table.
ww::AnimatorControllerPtr parametersOnly() {
    auto c = std::make_shared<ww::AnimatorController>("MechanicParameters");
    for (const char* f : {"Speed", "H", "V"}) c->addFloat(f);
    for (const char* b : {"Jump", "Fly", "Grounded", "PickUp"}) c->addBool(b);
    for (const art::MechanicTool& tool : art::kMechanicTools) {
        c->addFloat(std::string(tool.floatParameter));
        c->addBool(std::string(tool.boolParameter));
    }
    return c;
}

// The base fixture supplies the garage, marker and dialogs; this one adds what PlayerControl
// reaches while repairing. A test picks startRepair to be inside repair mode or loadEquipped to
// stay outside it, then presses the buttons by method name on the level controller.
class PlayerControlRepair : public leveltest::LevelScene {
protected:
    // Loads a level of `setup` and walks into its first marker with the right tool.
    void startRepair(LevelSetup setup) {
        // Passed as a copy, because loadEquipped moves out of its own parameter and flow.front()
        // is still needed on the next line.
        loadEquipped(setup);
        MyGameConstants::toolInHand = setup.flow.front();
        enterMarker();
        // A failed assertion in a helper ends only the helper, so the calling test would still run
        // on and report its own failures after this one.
        ASSERT_FALSE(level->newPosition->activeSelf()) << "the marker took the tool";
    }
    // Loads a level of `setup` with the mechanic equipped, walking, no repair mode on.
    void loadEquipped(LevelSetup setup) {
        load(std::move(setup));
        equip();
    }
    PlayerControl& pc() const { return *level->myPlayer->getComponent<PlayerControl>(); }
    float fill() const { return pc().fill(); }
    float floatParameter(const char* name) const { return pc().anim->getFloat(name); }
    bool boolParameter(const char* name) const { return pc().anim->getBool(name); }
    // Game time in frames of `step` seconds.
    void hold(double seconds, double step = 0.1) {
        // The 1e-9 absorbs rounding in the sum: ten additions of 0.1 give slightly less than 1.0,
        // so a plain t < seconds would run an eleventh frame for hold(1.0).
        for (double t = 0.0; t < seconds - 1e-9; t += step) frame(step);
    }
    // Holds the button (through the level controller's relay) until the fill reaches `amount`.
    void holdUntil(float amount, const char* down) {
        // The button is pressed once and not released, so it is still held when this returns. The
        // loop gives up after 200 frames, 20 s of game time, without failing by itself; the
        // expectations after the call have to notice a bar that never got there.
        level->invoke(down);
        for (int i = 0; i < 200 && fill() < amount; ++i) frame(0.1);
    }

    // Indexed by car number. The lists grow with every equip and are not cleared, so sprays[car]
    // belongs to the current level only in a test that loads a single time.
    std::vector<ww::SceneObject*> sprays, sprays2;
    ww::SceneObject* rightHand = nullptr;
    ww::SceneObject* leftHand = nullptr;
    soundManagerGamePlay* sound = nullptr;

private:
    void equip() {
        PlayerControl& c = pc();
        ww::SceneObject& m = *level->myPlayer;
        c.anim = &m.addComponent<ww::Animator>();
        c.anim->controller = parametersOnly();
        ww::SceneObject& fillObject = engine.createObject("Fill", progressBar);
        fillObject.addComponent<ww::RectTransform>();
        c.fillBar = &fillObject.addComponent<ww::Image>();
        c.fillBar->setFillAmount(0.0f);  // as the controller's set-up leaves it
        // A quarter of the bar per second: one 0.1 s frame adds 0.025 and a full bar takes 4 s of
        // holding. The durations in the tests are worked out from this.
        c.increaseAmount = 0.25f;
        for (int car = 0; car < leveltest::kCars; ++car) {
            sprays.push_back(&engine.createObject("Spray" + std::to_string(car), &m));
            sprays2.push_back(&engine.createObject("Mist" + std::to_string(car), &m));
            sprays.back()->setActive(false);
            sprays2.back()->setActive(false);
            c.colorParticles.emplace_back(sprays.back());
            c.colorParticles2.emplace_back(sprays2.back());
        }
        rightHand = &engine.createObject("RightHandTool", &m);
        leftHand = &engine.createObject("LeftHandTool", &m);
        // Hidden at the start, so finding the right hand shown after a paint job proves that the
        // hands were really switched.
        rightHand->setActive(false);
        auto& hands = m.addComponent<switchHands>();
        hands.rightHand = rightHand;
        hands.leftHand = leftHand;
        // A child of the right hand. The tests read activeSelf, which is the object's own flag and
        // does not depend on whether the hand is shown.
        c.stickeringTool = &engine.createObject("StickerInHand", rightHand);
        sound = &scenes::buildSoundManager(engine);
        c.soundHandler = sound;
    }
};

TEST_F(PlayerControlRepair, EachButtonWritesItsPressAndReleaseValuesAndSound) {
    // One row per tool: its code, the relay names, the two animator parameters, the values written
    // on press and on release, and a member pointer that picks the sound source belonging to that
    // tool.
    const struct {
        std::int32_t code;
        const char *down, *up;
        const char *floatName, *boolName;
        float pressed, released;
        ww::Ref<ww::AudioSource> soundManagerGamePlay::*source;
    } kinds[] = {
        {1, "wheelRepairingButtonDown", "wheelRepairingButtonUp", "WheelRepair", "RepairingWheel", 0.6f, 0.4f,
         &soundManagerGamePlay::wheelTool},
        {2, "paintingbuttondown", "paintingbuttonup", "painting", "isPainting", 0.5f, 0.0f,
         &soundManagerGamePlay::paintingTool},
        {3, "hammerusebuttondown", "hammerusebuttonup", "hammerHtting", "hammerUse", 0.5f, 0.0f,
         &soundManagerGamePlay::dentingTool},
        {4, "stickeringrepairingbuttondown", "stickeringrepairingbuttonup", "stickering", "isStickering",
         1.0f, 0.0f, &soundManagerGamePlay::stickeringTool},
        {5, "enginerepairingbuttondown", "enginerepairingbuttonup", "engineRepair", "isEngineRepair", 0.5f,
         0.0f, &soundManagerGamePlay::engineTool},
        {6, "lightrepairingbuttondown", "lightrepairingbuttonup", "lightRepair", "isLightRepair", 0.5f, 0.0f,
         &soundManagerGamePlay::lightTool},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.floatName);
        // Every row loads a fresh level with a single task, so the fill starts from zero each
        // time. Only the denting row needs a damaged car and only the painting row a car that
        // wants paint.
        startRepair({.flow = {k.code}, .isDamaged = k.code == 3, .requiresPaint = k.code == 2});
        ASSERT_TRUE(level->invoke(k.down));
        // Exact comparison works because the float is stored and read back unchanged, with no
        // arithmetic in between.
        EXPECT_EQ(floatParameter(k.floatName), k.pressed);
        EXPECT_TRUE(boolParameter(k.boolName));
        EXPECT_TRUE((sound->*k.source)->isPlaying());
        // One held frame adds 0.025, which is enough for the check that the fill has left zero.
        frame(0.1);
        ASSERT_TRUE(level->invoke(k.up));
        EXPECT_EQ(floatParameter(k.floatName), k.released);
        EXPECT_TRUE(boolParameter(k.boolName)) << "the tool state stays on";
        EXPECT_FALSE((sound->*k.source)->isPlaying());
        const float reached = fill();
        EXPECT_GT(reached, 0.0f);
        // A second of continued work would add 0.25, so an unchanged fill shows that the release
        // really stopped it.
        hold(1.0);
        EXPECT_EQ(fill(), reached) << "a release pauses the work";
    }
}

TEST_F(PlayerControlRepair, HoldingAgainContinuesFromTheFillReachedUntilTheEndResetsIt) {
    // With a second task in the flow, finishing the first moves completedTasks to 1 without ending
    // the level.
    startRepair({.flow = {5, 6}});
    level->invoke("enginerepairingbuttondown");
    hold(1.0);
    level->invoke("enginerepairingbuttonup");
    // Ten frames of 0.025. The tolerance is smaller than one frame's share, so a single frame too
    // many or too few fails.
    EXPECT_NEAR(fill(), 0.25f, 0.01f);
    level->invoke("enginerepairingbuttondown");
    hold(1.0);
    EXPECT_NEAR(fill(), 0.5f, 0.01f);
    hold(2.1);  // a frame more than the exact 2 s, for the rounding of 40 additions
    EXPECT_EQ(fill(), 1.0f);
    EXPECT_FALSE(pc().engineRepairingMode);
    EXPECT_EQ(floatParameter("engineRepair"), 1.0f);
    EXPECT_FALSE(pc().engineRepairingButton->activeSelf());
    // A full bar ends the mode and hides the button at once, but the task is counted only after
    // the closing wait of about three seconds.
    EXPECT_EQ(level->completedTasks, 0);
    hold(3.0);
    EXPECT_EQ(level->completedTasks, 1);
    EXPECT_EQ(fill(), 0.0f);
}

TEST_F(PlayerControlRepair, DentingChangesTheCarOnceAtHalfAndAgainAtFull) {
    startRepair({.flow = {3}, .isDamaged = true});
    holdUntil(0.45f, "hammerusebuttondown");
    EXPECT_EQ(level->carCondition, 0);
    // Four held frames carry the bar from about 0.45 to about 0.55, so the button is pressed again
    // after halfway has been passed. The condition must still be 1 afterwards and not step up on
    // each press.
    for (int i = 0; i < 4; ++i) {  // pressed and released around the halfway mark
        level->invoke("hammerusebuttondown");
        frame(0.1);
        level->invoke("hammerusebuttonup");
    }
    EXPECT_GT(fill(), 0.5f);
    EXPECT_EQ(level->carCondition, 1);
    // One bit per body variant, the lowest for variant 0: condition 1 shows only 1 << 1 = 0b010,
    // and condition 2 only 0b100.
    EXPECT_EQ(shownVariants(level->carNumber), 0b010);
    holdUntil(1.0f, "hammerusebuttondown");
    EXPECT_EQ(level->carCondition, 2);
    EXPECT_EQ(shownVariants(level->carNumber), 0b100);
}

TEST_F(PlayerControlRepair, OneFrameFromBelowHalfToFullMakesOnlyTheChangeAtFull) {
    startRepair({.flow = {3}, .isDamaged = true});
    // At a full bar per second, each 0.1 s frame adds 0.1, which leaves the fill at about 0.4.
    pc().increaseAmount = 1.0f;
    holdUntil(0.4f, "hammerusebuttondown");
    ASSERT_LT(fill(), 0.5f);
    // 0.4 + 0.7 passes both marks in one frame and is held at 1.0. The condition goes from 0 to 1,
    // not to 2, because the change at half is skipped when the same frame fills the bar.
    frame(0.7);
    EXPECT_EQ(fill(), 1.0f);
    EXPECT_EQ(level->carCondition, 1);
}

TEST_F(PlayerControlRepair, PaintSprayShowsOnlyWhileHeldAndTheFullBarPaintsTheCar) {
    startRepair({.flow = {2}, .requiresPaint = true});
    const auto car = static_cast<std::size_t>(level->carNumber);
    auto sprayShown = [&] { return sprays[car]->activeSelf() && sprays2[car]->activeSelf(); };
    level->invoke("paintingbuttondown");
    EXPECT_TRUE(sprayShown());
    // 1 - car names the other car, which relies on car numbers being 0 or 1.
    EXPECT_FALSE(sprays[1 - car]->activeSelf()) << "only this car's spray";
    hold(1.0);
    level->invoke("paintingbuttonup");
    EXPECT_FALSE(sprays[car]->activeSelf() || sprays2[car]->activeSelf());

    holdUntil(1.0f, "paintingbuttondown");
    // The button is still held here, so it is the full bar and not a release that hides the spray.
    EXPECT_FALSE(sprays[car]->activeSelf() || sprays2[car]->activeSelf());
    EXPECT_TRUE(rightHand->activeSelf());
    EXPECT_FALSE(leftHand->activeSelf());
    for (int c = 0; c < 3; ++c) EXPECT_EQ(part(level->carNumber, c, 2).material, paints[0]) << c;
}

TEST_F(PlayerControlRepair, WheelAndStickerFinishInThirtyTwoBitStepsThenThreeSeconds) {
    // first is the value at the full bar, step the first increment, steps the number of writes and
    // last the final value. The last write is not a plain step: the wheel ends on exactly 1.0
    // instead of 1.01, and the sticker jumps to 3.0 where nine steps of 0.1 would have reached
    // 1.9.
    const struct {
        LevelSetup setup;
        const char *down, *floatName, *boolName;
        float first, step;
        int steps;
        float last;
    } cases[] = {
        // 0.7 plus thirty 0.01s stays below 1 in 32-bit floats: 31 steps, 1.55 s.
        {{.flow = {1}}, "wheelRepairingButtonDown", "WheelRepair", "RepairingWheel", 0.7f, 0.01f, 31, 1.0f},
        {{.flow = {4}}, "stickeringrepairingbuttondown", "stickering", "isStickering", 1.0f, 0.1f, 10, 3.0f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.floatName);
        startRepair(k.setup);
        const bool sticker = k.setup.flow.front() == 4;
        if (sticker) {
            EXPECT_FALSE(pc().stickeringTool->activeSelf());
        }
        holdUntil(1.0f, k.down);
        EXPECT_EQ(floatParameter(k.floatName), k.first);
        std::vector<float> written;
        double start = engine.gameTime(), lastStep = start;
        float seen = k.first;
        // Frames of 0.01 s are finer than the 0.05 s between steps, so each written value is seen
        // separately and can be counted. The limit of 300 frames is 3 s, well above the 1.55 s of
        // the longer row.
        for (int i = 0; i < 300 && seen != k.last; ++i) {
            frame(0.01);
            if (floatParameter(k.floatName) != seen) {
                seen = floatParameter(k.floatName);
                written.push_back(seen);
                lastStep = engine.gameTime();
            }
        }
        ASSERT_EQ(written.size(), static_cast<std::size_t>(k.steps));
        EXPECT_EQ(written.back(), k.last);
        EXPECT_NEAR(written[0], k.first + k.step, 1e-6f);
        // Only a lower bound, since waiting for the next frame can delay a step but not bring it
        // forward. The 1e-6 covers rounding in the summed game time.
        EXPECT_GE(lastStep - start, 0.05 * k.steps - 1e-6);
        EXPECT_FALSE(touchPad->activeSelf());
        while (engine.gameTime() < lastStep + 2.9) frame(0.01);
        // The checks at 2.9 s and 3.05 s after the last step enclose the three-second wait:
        // controls still hidden before it, back and the task counted after it.
        EXPECT_FALSE(touchPad->activeSelf());
        EXPECT_EQ(level->completedTasks, 0);
        while (engine.gameTime() < lastStep + 3.05) frame(0.01);
        EXPECT_TRUE(touchPad->activeSelf());
        EXPECT_TRUE(joystick->object().activeSelf());
        EXPECT_FALSE(boolParameter(k.boolName));
        EXPECT_EQ(level->completedTasks, 1);
        if (sticker) {
            EXPECT_FALSE(pc().stickeringTool->activeSelf()) << "not shown again";
        }
    }
}

TEST_F(PlayerControlRepair, TheEndReportsTheTaskAndGivesTheMainCameraBackAlsoAfterTheLastTask) {
    startRepair({.flow = {5, 6}});
    EXPECT_TRUE(repairCam->activeSelf());
    EXPECT_FALSE(mainCamObject->activeSelf());
    EXPECT_TRUE(level->repairingModeOn && level->rePosition);
    holdUntil(1.0f, "enginerepairingbuttondown");
    // Three seconds of closing wait plus one frame to spare.
    hold(3.1);
    EXPECT_EQ(level->completedTasks, 1);
    EXPECT_EQ(alertText->text(), "Task 1 Completed");
    EXPECT_FALSE(level->repairingModeOn || level->rePosition);
    EXPECT_FALSE(repairCam->activeSelf() || progressBar->activeSelf());
    EXPECT_TRUE(mainCamObject->activeSelf());
    // The reference is tested first because the marker of the finished task may be gone by now and
    // the pointer must lead to the new one.
    EXPECT_TRUE(level->newPosition && level->newPosition->activeSelf()) << "the next task's marker";

    MyGameConstants::toolInHand = 6;
    enterMarker();
    ASSERT_TRUE(pc().lightRepairingMode);
    holdUntil(1.0f, "lightrepairingbuttondown");
    // The lights are indexed the other way round from lightDirection: direction 1 lights index 0,
    // any other direction index 1. It is on as soon as the bar is full, before the closing wait.
    EXPECT_TRUE(light(level->carNumber, level->lightDirection == 1 ? 0 : 1).activeSelf());
    hold(3.1);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_FALSE(repairCam->activeSelf());
    EXPECT_TRUE(mainCamObject->activeSelf());
}

TEST_F(PlayerControlRepair, AButtonHeldOutsideItsRepairModeReportsOneTaskNotEveryBarFull) {
    // No marker is entered, so no repair mode is on. Three tasks in the flow leave room for a
    // wrong count to show as 2 or 3.
    loadEquipped({.flow = {5, 6, 1}});
    ASSERT_FALSE(pc().engineRepairingMode);
    level->invoke("enginerepairingbuttondown");
    hold(4.1);  // one bar full at 0.25 per second
    EXPECT_EQ(level->completedTasks, 1);
    EXPECT_FALSE(pc().isEngineRepairing);
    EXPECT_TRUE(ww::Log::contains("the bar filled with no repair mode on"));
    // At 4 s per bar, 9 s would fill it twice more if the button still counted as held. The first
    // full bar clears isEngineRepairing, so nothing more is filled or reported.
    hold(9.0);  // two more bars' worth of holding
    EXPECT_EQ(level->completedTasks, 1);
    EXPECT_EQ(fill(), 0.0f);
}

}  // namespace
