/*
 * Checks that sound cues show as captions. The registered scene builds the real sound manager and
 * a canvas with a caption line; tests play cues on the manager, advance the engine frame by frame
 * and look at the caption box and its text. The caption setting is stored before the scene loads,
 * and a caption lasts as long as its sound or a minimum reading time, whichever is longer.
 */
#include "ui/CaptionDisplay.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "scenes/SoundScene.h"
#include "scenes/UiBuild.h"
#include "state/PlayerOptions.h"
#include "ui/soundManagerGamePlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The divisor is a power of two, so adding up frames brings no rounding error.
constexpr double kFrame = 1.0 / 64.0;

// The sound manager of a scene (the real cues, on the silent mixer) beside a
// canvas with its caption line.
class CaptionDisplayTest : public ::testing::Test {
protected:
    CaptionDisplayTest() {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        // Runs at each loadSceneNow(), so sound and captions point into the scene just loaded.
        engine.registerScene("GamePlay", [this](ww::Scene& s) {
            sound = &scenes::buildSoundManager(s.engine());
            ww::SceneObject& canvas = scenes::ui::canvas(s.engine(), "HUD");
            scenes::ui::captions(s.engine(), canvas, {0.5f, 0.0f}, {0.0f, 196.0f});
            captions = canvas.getComponent<CaptionDisplay>();
        });
    }
    ~CaptionDisplayTest() override { ww::Prefs::install(nullptr); }

    void load(bool captionsOn) {
        PlayerOptions::setCaptions(captionsOn);
        engine.loadSceneNow("GamePlay");
        engine.frame(kFrame);
    }
    void run(double seconds) {
        // Rounds to whole frames: 0.1 s is 6.4 frames and runs 6.
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) engine.frame(kFrame);
    }
    bool shown() const { return captions->captionBox->activeSelf(); }

    ww::Engine engine;
    soundManagerGamePlay* sound = nullptr;
    CaptionDisplay* captions = nullptr;
};

struct Cue {
    std::function<void(soundManagerGamePlay&)> play;
    const char* caption;
};

const std::vector<Cue>& meaningfulCues() {
    // Each tool cue takes true, the press of its button; the captions must match the shown text
    // letter for letter.
    static const std::vector<Cue> cues = {
        {[](soundManagerGamePlay& s) { s.playTaskComplete(); }, "[Chime: task completed]"},
        {[](soundManagerGamePlay& s) { s.playLevelComplete(); }, "[Fanfare: level complete]"},
        {[](soundManagerGamePlay& s) { s.playLevelFail(); }, "[Sad jingle: time is up]"},
        {[](soundManagerGamePlay& s) { s.playCheckPointClear(); }, "[Blip: checkpoint passed]"},
        {[](soundManagerGamePlay& s) { s.playWheelToolSound(true); },
         "[Impact wrench whirring: wheel repair]"},
        {[](soundManagerGamePlay& s) { s.playPaintingToolSound(true); }, "[Spray hissing: painting]"},
        {[](soundManagerGamePlay& s) { s.playDentingToolSound(true); }, "[Hammer knocking: dent removal]"},
        {[](soundManagerGamePlay& s) { s.playStickeringToolSound(true); }, "[Squeaky rubbing: stickering]"},
        {[](soundManagerGamePlay& s) { s.playEngineToolSound(true); }, "[Ratchet clicking: engine repair]"},
        {[](soundManagerGamePlay& s) { s.playLightToolSound(true); }, "[Electric hum: light repair]"},
    };
    return cues;
}

TEST_F(CaptionDisplayTest, EveryMeaningfulCueIsCaptionedOnlyWithCaptionsOn) {
    for (bool on : {false, true}) {
        load(on);
        for (const Cue& cue : meaningfulCues()) {
            SCOPED_TRACE(cue.caption);
            cue.play(*sound);
            // No frame runs between the cue and this check, so the box and its text must change
            // within the call itself.
            EXPECT_EQ(shown(), on);
            if (on) {
                EXPECT_EQ(captions->captionText->text(), cue.caption);
            }
        }
        // Neither sound has a caption, so the last cue's line must stay in place rather than be
        // cleared or replaced.
        sound->playButtonClickedSound();  // a click says nothing
        sound->dialogueBoxSound();
        if (on) {
            EXPECT_EQ(captions->captionText->text(), "[Electric hum: light repair]");
        }
    }
}

TEST_F(CaptionDisplayTest, ACaptionLastsAsLongAsItsCueAndAtLeastLongEnoughToRead) {
    load(true);
    ww::AudioSource& jingle = *sound->levelComplete;
    sound->playLevelComplete();
    const double length = jingle.clip->lengthSeconds();
    // The jingle outlasts the minimum, so its own length decides here; the blip below tests the
    // other branch.
    ASSERT_GT(length, CaptionDisplay::kMinimumSeconds);

    // Stops about 0.1 s before the end, then goes about 0.1 s past it; the margin absorbs the
    // rounding to whole frames.
    run(length - 0.1);
    EXPECT_TRUE(shown());
    run(0.2);
    EXPECT_FALSE(shown());

    sound->playCheckPointClear();  // a blip far shorter than the minimum
    run(CaptionDisplay::kMinimumSeconds - 0.1);
    EXPECT_TRUE(shown());
    run(0.2);
    EXPECT_FALSE(shown());
}

TEST_F(CaptionDisplayTest, AToolCaptionStaysWhileTheButtonIsHeldAndGoesWhenLetGo) {
    load(true);
    sound->playPaintingToolSound(true);
    run(6.0);  // the spray loops
    EXPECT_TRUE(shown());

    sound->playPaintingToolSound(false);
    // Letting go stops the sound; two frames are allowed for the caption to follow.
    run(2 * kFrame);
    EXPECT_FALSE(shown());
}

}  // namespace
