/*
 * Checks the game's sound manager: saved volumes, which sources a slider reaches, and how tool
 * sounds, one-shot cues and gameplay music start, stop and pause. A recording backend replaces the
 * mixer's output and notes each voice it is asked to start. A test loads a scene by name, calls
 * the manager as the interface would, then looks at both the sources and the recorded voices,
 * since a source's volume and what the mixer passes on are separate facts.
 */
#include "ui/soundManagerGamePlay.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/SoundScene.h"
#include "state/MyPlayerPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers every voice started, with the volume the mixer last gave it.
// Voices sound until stopped, so a tool sound is still running when the
// button is pressed again.
class RecordingBackend : public ww::AudioBackend {
public:
    // Hides the base class's Voice, a numeric handle, which is why the overrides below spell out
    // ww::AudioBackend::Voice.
    struct Voice {
        std::string clip;
        float volume = 0.0f;
        bool playing = true;
        bool paused = false;
    };
    // A voice's handle is its index here, so stopped entries stay in the list; removing one would
    // shift the handles of those after it.
    std::vector<Voice> voices;

    int starts(const std::string& clip) const {
        int n = 0;
        for (const Voice& v : voices) n += v.clip == clip;
        return n;
    }

    bool silent() const override { return true; }
    ww::AudioBackend::Voice play(const ww::AudioClipPtr& clip, bool, float volume) override {
        voices.push_back({clip->name, volume});
        // The entry just added is last: the first voice gets handle 0.
        return static_cast<int>(voices.size()) - 1;
    }
    void stop(ww::AudioBackend::Voice v) override { voices[static_cast<std::size_t>(v)].playing = false; }
    void setPaused(ww::AudioBackend::Voice v, bool paused) override {
        voices[static_cast<std::size_t>(v)].paused = paused;
    }
    void setVolume(ww::AudioBackend::Voice v, float volume) override {
        voices[static_cast<std::size_t>(v)].volume = volume;
    }
    bool playing(ww::AudioBackend::Voice v) const override {
        return voices[static_cast<std::size_t>(v)].playing;
    }
};

class SoundManager : public ::testing::Test {
protected:
    SoundManager() {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move; the mixer owns the backend afterwards and out only looks at it.
        out = backend.get();
        engine.service<ww::AudioMixer>().setBackend(std::move(backend));
        // Both names build the same manager; the scene's name alone decides which music the slider
        // governs.
        for (const char* name : {"GamePlay", "MainMenu"})
            engine.registerScene(name,
                                 [this](ww::Scene& s) { sound = &scenes::buildSoundManager(s.engine()); });
    }
    ~SoundManager() override { ww::Prefs::install(nullptr); }

    soundManagerGamePlay& load(const char* scene) {
        engine.loadSceneNow(scene);
        engine.frame(0.02);
        return *sound;
    }

    ww::Engine engine;
    RecordingBackend* out = nullptr;
    soundManagerGamePlay* sound = nullptr;
};

TEST_F(SoundManager, VolumesStartAtTheDefaultsAndAZeroIsKeptAsZero) {
    soundManagerGamePlay& s = load("GamePlay");
    EXPECT_FLOAT_EQ(s.musicValue, 0.4f);
    EXPECT_FLOAT_EQ(s.soundValue, 0.8f);

    s.musicValueChanged(0.0f);
    s.soundValueChanged(0.0f);
    // The fallback -1 tells a stored zero from a missing key.
    EXPECT_EQ(ww::Prefs::getFloat(MyPlayerPrefs::musicValue, -1.0f), 0.0f);
    EXPECT_EQ(ww::Prefs::getFloat(MyPlayerPrefs::fxValue, -1.0f), 0.0f);

    // A reload must read 0 and not mistake it for unset, which would bring back 0.4 and 0.8.
    soundManagerGamePlay& again = load("GamePlay");
    EXPECT_EQ(again.musicValue, 0.0f);
    EXPECT_EQ(again.soundValue, 0.0f);
    again.playButtonClickedSound();
    EXPECT_EQ(again.buttonClicked->volume(), 0.0f);
}

TEST_F(SoundManager, MusicSliderChangesOnlyTheMusicOfTheLoadedScene) {
    soundManagerGamePlay& game = load("GamePlay");
    game.playGp(true);
    game.musicValueChanged(0.25f);
    EXPECT_FLOAT_EQ(game.gp->volume(), 0.25f);
    EXPECT_FLOAT_EQ(out->voices.back().volume, 0.25f) << "the playing gameplay music changes at once";
    // The menu's sources keep 1.0 while the gameplay scene is loaded; in MainMenu below it is the
    // other way round, though 0.25 was carried over as the stored music value.
    EXPECT_FLOAT_EQ(game.MainMenuMusic->volume(), 1.0f);
    EXPECT_FLOAT_EQ(game.SelectionScreenMusic->volume(), 1.0f);

    soundManagerGamePlay& menu = load("MainMenu");
    EXPECT_FLOAT_EQ(menu.musicValue, 0.25f);
    menu.musicValueChanged(0.6f);
    EXPECT_FLOAT_EQ(menu.MainMenuMusic->volume(), 0.6f);
    EXPECT_FLOAT_EQ(menu.SelectionScreenMusic->volume(), 0.6f);
    EXPECT_FLOAT_EQ(menu.gp->volume(), 1.0f);
}

TEST_F(SoundManager, EffectsSliderLeavesARunningToolSoundAndAppliesToTheNextCue) {
    soundManagerGamePlay& s = load("GamePlay");
    s.playWheelToolSound(true);
    s.soundValueChanged(0.3f);
    // A press while the sound runs is ignored: it neither restarts the clip nor picks up 0.3, so
    // the source stays at the 0.8 it started with.
    s.playWheelToolSound(true);
    EXPECT_FLOAT_EQ(s.wheelTool->volume(), 0.8f);
    EXPECT_EQ(out->starts("WheelTool"), 1);
    s.playButtonClickedSound();
    EXPECT_FLOAT_EQ(s.buttonClicked->volume(), 0.3f);
    EXPECT_FLOAT_EQ(out->voices.back().volume, 0.3f);
}

TEST_F(SoundManager, ToolSoundRunsOnUntilReleasedThenStartsAfresh) {
    soundManagerGamePlay& s = load("GamePlay");
    // Each tool cue by the name repair mode calls it, with the source it drives.
    const std::vector<std::pair<const char*, ww::AudioSource*>> tools = {
        {"playEngineToolSound", s.engineTool.get()},   {"playWheelToolSound", s.wheelTool.get()},
        {"playLightToolSound", s.lightTool.get()},     {"playPaintingToolSound", s.paintingTool.get()},
        {"playDentingToolSound", s.dentingTool.get()}, {"playStickeringToolSound", s.stickeringTool.get()}};
    for (const auto& [cue, source] : tools) {
        ASSERT_NE(source, nullptr) << cue;
        const std::string clip = source->clip->name;
        // Goes through the lookup by name, so a method that is no longer reachable under its
        // operation name fails here too.
        s.invoke(cue, ww::OpArg::boolean(true));
        s.invoke(cue, ww::OpArg::boolean(true));
        EXPECT_EQ(out->starts(clip), 1) << clip << ": a second press must not restart it";
        s.invoke(cue, ww::OpArg::boolean(false));
        EXPECT_FALSE(source->isPlaying()) << clip;
        s.invoke(cue, ww::OpArg::boolean(true));
        // The count goes to 2 because release stopped the first voice; pausing and resuming it
        // would have left the count at 1.
        EXPECT_EQ(out->starts(clip), 2) << clip;
        EXPECT_TRUE(source->isPlaying()) << clip;
    }
}

TEST_F(SoundManager, OneShotCuesStartOverAndGameplayMusicPauses) {
    soundManagerGamePlay& s = load("GamePlay");
    s.playTaskComplete();
    s.playTaskComplete();
    EXPECT_EQ(out->starts("TaskCompleted"), 2);
    // Index 0 is the first call's voice, since no other sound was started before it.
    EXPECT_FALSE(out->voices[0].playing) << "the first one was cut off by the restart";

    s.playGp(true);
    EXPECT_FLOAT_EQ(s.gp->volume(), 0.4f);
    // Off pauses the music rather than stopping it, so it can go on from where it was.
    s.playGp(false);
    EXPECT_TRUE(s.gp->isPaused());
}

}  // namespace
