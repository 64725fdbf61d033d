/*
 * Starts, stops and pauses the scene's audio sources and keeps the two volumes they are played at.
 * The volumes are loaded in onCreate and saved by the slider handlers; the public cue methods then
 * pass their source to playMusic, playOneShot or playTool, which set the volume just before
 * starting it. Cues with a caption also go through showCaption, which looks up the caption display
 * on first need. A cue whose source is unset does nothing.
 */
#include "ui/soundManagerGamePlay.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/MyPlayerPrefs.h"
#include "ui/CaptionDisplay.h"

namespace {

// Used when the store has no saved value; they match the initial values of the two fields in the
// header.
constexpr float kDefaultMusic = 0.4f;
constexpr float kDefaultEffects = 0.8f;
constexpr const char* kGamePlayScene = "GamePlay";

}  // namespace

// The table is static so that the returned span still points at living storage after the call. A
// new callable method needs its own entry here.
std::span<const ww::Operation> soundManagerGamePlay::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&soundManagerGamePlay::musicValueChanged>("musicValueChanged"),
        ww::op<&soundManagerGamePlay::soundValueChanged>("soundValueChanged"),
        ww::op<&soundManagerGamePlay::PlayMainMenuMusic>("PlayMainMenuMusic"),
        ww::op<&soundManagerGamePlay::PlaySelectionScreenMusic>("PlaySelectionScreenMusic"),
        ww::op<&soundManagerGamePlay::StopSelectionScreenMusic>("StopSelectionScreenMusic"),
        ww::op<&soundManagerGamePlay::playGp>("playGp"),
        ww::op<&soundManagerGamePlay::playButtonClickedSound>("playButtonClickedSound"),
        ww::op<&soundManagerGamePlay::dialogueBoxSound>("dialogueBoxSound"),
        ww::op<&soundManagerGamePlay::playLevelComplete>("playLevelComplete"),
        ww::op<&soundManagerGamePlay::playLevelFail>("playLevelFail"),
        ww::op<&soundManagerGamePlay::playTaskComplete>("playTaskComplete"),
        ww::op<&soundManagerGamePlay::playCheckPointClear>("playCheckPointClear"),
        ww::op<&soundManagerGamePlay::playEngineToolSound>("playEngineToolSound"),
        ww::op<&soundManagerGamePlay::playWheelToolSound>("playWheelToolSound"),
        ww::op<&soundManagerGamePlay::playLightToolSound>("playLightToolSound"),
        ww::op<&soundManagerGamePlay::playPaintingToolSound>("playPaintingToolSound"),
        ww::op<&soundManagerGamePlay::playDentingToolSound>("playDentingToolSound"),
        ww::op<&soundManagerGamePlay::playStickeringToolSound>("playStickeringToolSound"),
    };
    return ops;
}

// Lists the audio sources only. captions is not among them, which is why showCaption has to look
// it up when it is empty.
std::span<const ww::SceneRef> soundManagerGamePlay::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&soundManagerGamePlay::MainMenuMusic>("MainMenuMusic"),
        ww::sceneRef<&soundManagerGamePlay::SelectionScreenMusic>("SelectionScreenMusic"),
        ww::sceneRef<&soundManagerGamePlay::gp>("gp"),
        ww::sceneRef<&soundManagerGamePlay::buttonClicked>("buttonClicked"),
        ww::sceneRef<&soundManagerGamePlay::levelComplete>("levelComplete"),
        ww::sceneRef<&soundManagerGamePlay::levelFail>("levelFail"),
        ww::sceneRef<&soundManagerGamePlay::dialogueSound>("dialogueSound"),
        ww::sceneRef<&soundManagerGamePlay::engineTool>("engineTool"),
        ww::sceneRef<&soundManagerGamePlay::wheelTool>("wheelTool"),
        ww::sceneRef<&soundManagerGamePlay::lightTool>("lightTool"),
        ww::sceneRef<&soundManagerGamePlay::paintingTool>("paintingTool"),
        ww::sceneRef<&soundManagerGamePlay::dentingTool>("dentingTool"),
        ww::sceneRef<&soundManagerGamePlay::stickeringTool>("stickeringTool"),
        ww::sceneRef<&soundManagerGamePlay::taskCompleted>("taskCompleted"),
        ww::sceneRef<&soundManagerGamePlay::CheckPointClear>("CheckPointClear"),
    };
    return refs;
}

// Replaces the field defaults with the saved settings. No source is touched here: each gets its
// volume when a cue starts it.
void soundManagerGamePlay::onCreate() {
    musicValue = ww::Prefs::getFloat(MyPlayerPrefs::musicValue, kDefaultMusic);
    soundValue = ww::Prefs::getFloat(MyPlayerPrefs::fxValue, kDefaultEffects);
}

// --- Volumes ---------------------------------------------------------------------

void soundManagerGamePlay::musicValueChanged(float val) {
    musicValue = val;
    ww::Prefs::setFloat(MyPlayerPrefs::musicValue, musicValue);
    // The value is kept and saved whichever scene is loaded; the scene name only chooses which
    // music sources hear the change now. Each source is tested, as a scene need not have them all
    // set.
    if (engine().activeSceneName() == kGamePlayScene) {
        if (auto* s = gp.get()) s->setVolume(musicValue);
    } else {
        if (auto* s = MainMenuMusic.get()) s->setVolume(musicValue);
        if (auto* s = SelectionScreenMusic.get()) s->setVolume(musicValue);
    }
}

void soundManagerGamePlay::soundValueChanged(float val) {
    // No source is changed here, because playOneShot and playTool read soundValue when they next
    // start one.
    soundValue = val;
    ww::Prefs::setFloat(MyPlayerPrefs::fxValue, soundValue);
}

// --- Music -----------------------------------------------------------------------

void soundManagerGamePlay::playMusic(const ww::Ref<ww::AudioSource>& field) {
    // The volume goes in before play, so a slider moved while this track was silent is honoured
    // from its first sound.
    if (auto* s = field.get()) {
        s->setVolume(musicValue);
        s->play();
    }
}

void soundManagerGamePlay::PlayMainMenuMusic() { playMusic(MainMenuMusic); }

void soundManagerGamePlay::PlaySelectionScreenMusic() { playMusic(SelectionScreenMusic); }

void soundManagerGamePlay::StopSelectionScreenMusic() {
    if (auto* s = SelectionScreenMusic.get()) s->stop();
}

// Turning the music off pauses the source instead of stopping it, unlike StopSelectionScreenMusic.
// uiHandler calls this with false when the level pauses or ends, and with true when play begins or
// resumes.
void soundManagerGamePlay::playGp(bool check) {
    if (check) {
        playMusic(gp);
    } else if (auto* s = gp.get()) {
        s->pause();
    }
}

// --- One-shot cues ---------------------------------------------------------------

void soundManagerGamePlay::playOneShot(const ww::Ref<ww::AudioSource>& field, const char* caption) {
    // There is no isPlaying test here, unlike in playTool, so each call starts the cue again. The
    // caption is optional and sits inside the source test: a cue that cannot sound shows no
    // caption either.
    if (auto* s = field.get()) {
        s->setVolume(soundValue);
        s->play();
        if (caption) showCaption(caption, s);
    }
}

void soundManagerGamePlay::showCaption(const char* text, ww::AudioSource* source) {
    // A display that is found is kept for later cues. If none is found the field stays empty, so
    // the next captioned cue searches again and this one simply goes without its text.
    if (!captions) captions = CaptionDisplay::find();
    if (captions) captions->show(text, source);
}

// The click and dialog sounds pass no caption, so they leave whatever caption is showing alone.
void soundManagerGamePlay::playButtonClickedSound() { playOneShot(buttonClicked); }
void soundManagerGamePlay::dialogueBoxSound() { playOneShot(dialogueSound); }
void soundManagerGamePlay::playLevelComplete() { playOneShot(levelComplete, "[Fanfare: level complete]"); }
void soundManagerGamePlay::playLevelFail() { playOneShot(levelFail, "[Sad jingle: time is up]"); }
void soundManagerGamePlay::playTaskComplete() { playOneShot(taskCompleted, "[Chime: task completed]"); }
void soundManagerGamePlay::playCheckPointClear() {
    playOneShot(CheckPointClear, "[Blip: checkpoint passed]");
}

// --- Tool cues -------------------------------------------------------------------

void soundManagerGamePlay::playTool(const ww::Ref<ww::AudioSource>& field, bool check, const char* caption) {
    ww::AudioSource* s = field.get();
    if (!s) return;
    if (!check) {
        s->stop();
        return;
    }
    // Holding the button sends presses while the sound runs: leave it be.
    if (s->isPlaying()) return;
    // Reached only when the sound is about to start, so a new effects volume is heard from the
    // next start and not in the middle of a hold.
    s->setVolume(soundValue);
    s->play();
    showCaption(caption, s);
}

// The six tool methods differ only in source and caption; the start and stop rules are all in
// playTool.
void soundManagerGamePlay::playEngineToolSound(bool check) {
    playTool(engineTool, check, "[Ratchet clicking: engine repair]");
}
void soundManagerGamePlay::playWheelToolSound(bool check) {
    playTool(wheelTool, check, "[Impact wrench whirring: wheel repair]");
}
void soundManagerGamePlay::playLightToolSound(bool check) {
    playTool(lightTool, check, "[Electric hum: light repair]");
}
void soundManagerGamePlay::playPaintingToolSound(bool check) {
    playTool(paintingTool, check, "[Spray hissing: painting]");
}
void soundManagerGamePlay::playDentingToolSound(bool check) {
    playTool(dentingTool, check, "[Hammer knocking: dent removal]");
}
void soundManagerGamePlay::playStickeringToolSound(bool check) {
    playTool(stickeringTool, check, "[Squeaky rubbing: stickering]");
}
