/*
 * Starts and stops a scene's sounds and puts the right volume on them. Public cues pass their
 * field and its name to a shared helper for music, one-shots or tools, and each helper goes
 * through source(), which turns an empty field into silence and a log line. Volume is set just
 * before play, so a slider change reaches a source at its next start without any list of sources
 * to update. Captions are shown only after a cue has really been started.
 */
#include "ui/soundManagerGamePlay.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/MyPlayerPrefs.h"
#include "ui/CaptionDisplay.h"

#include <algorithm>

namespace {

constexpr float kDefaultMusic = 0.4f;
constexpr float kDefaultEffects = 0.8f;
constexpr const char* kGamePlayScene = "GamePlay";

}  // namespace

// Pairs each method with the name it is called by; renaming a string here breaks whatever refers
// to the operation by that name.
std::span<const ww::Operation> soundManagerGamePlay::operations() const {
    // Static storage, because the returned span only points at the array and outlives the call.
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

// Only fills the two fields; no source is touched until a cue starts or the music slider moves.
void soundManagerGamePlay::onCreate() {
    musicValue = ww::Prefs::getFloat(MyPlayerPrefs::musicValue, kDefaultMusic);
    soundValue = ww::Prefs::getFloat(MyPlayerPrefs::fxValue, kDefaultEffects);
}

ww::AudioSource* soundManagerGamePlay::source(const ww::Ref<ww::AudioSource>& field, const char* name) {
    // A set field returns at once, so the search below costs nothing in the normal case.
    if (ww::AudioSource* s = field.get()) return s;
    // A scene without this cue's source is a scene-data fault; say so once,
    // not on every button press.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        // Keeps a view, not a copy, so name must outlive this component; the callers pass string
        // literals. The search compares the text, not the pointer.
        reportedMissing_.emplace_back(name);
        ww::Log::error("soundManagerGamePlay on '", object().name(), "': ", name,
                       " is not set in the scene, so its cue is silent");
    }
    return nullptr;
}

// --- Volumes ---------------------------------------------------------------------

void soundManagerGamePlay::musicValueChanged(float val) {
    musicValue = val;
    ww::Prefs::setFloat(MyPlayerPrefs::musicValue, musicValue);
    // source() logs empty fields, so only the tracks belonging to the loaded scene are asked for.
    // In "GamePlay" a move to 0.2 changes gp at once and leaves the menu fields alone.
    if (engine().activeSceneName() == kGamePlayScene) {
        if (auto* s = source(gp, "gp")) s->setVolume(musicValue);
    } else {
        if (auto* s = source(MainMenuMusic, "MainMenuMusic")) s->setVolume(musicValue);
        if (auto* s = source(SelectionScreenMusic, "SelectionScreenMusic")) s->setVolume(musicValue);
    }
}

// Sources already sounding keep their volume; the one-shot and tool helpers read soundValue when
// they next start one.
void soundManagerGamePlay::soundValueChanged(float val) {
    soundValue = val;
    ww::Prefs::setFloat(MyPlayerPrefs::fxValue, soundValue);
}

// --- Music -----------------------------------------------------------------------

void soundManagerGamePlay::playMusic(const ww::Ref<ww::AudioSource>& field, const char* name) {
    // The volume goes on before play(), so the track does not begin at the level left from an
    // earlier start.
    if (auto* s = source(field, name)) {
        s->setVolume(musicValue);
        s->play();
    }
}

void soundManagerGamePlay::PlayMainMenuMusic() { playMusic(MainMenuMusic, "MainMenuMusic"); }

void soundManagerGamePlay::PlaySelectionScreenMusic() {
    playMusic(SelectionScreenMusic, "SelectionScreenMusic");
}

void soundManagerGamePlay::StopSelectionScreenMusic() {
    if (auto* s = source(SelectionScreenMusic, "SelectionScreenMusic")) s->stop();
}

// The music slider still reaches gp while it is paused, as that path does not check whether it
// plays.
void soundManagerGamePlay::playGp(bool check) {
    if (check) {
        playMusic(gp, "gp");
    } else if (auto* s = source(gp, "gp")) {
        s->pause();
    }
}

// --- One-shot cues ---------------------------------------------------------------

void soundManagerGamePlay::playOneShot(const ww::Ref<ww::AudioSource>& field, const char* name,
                                      const char* caption) {
    // A missing source also skips the caption, so no text appears for a cue that was not started.
    if (auto* s = source(field, name)) {
        s->setVolume(soundValue);
        s->play();
        // Cues without a caption pass the default null and leave a caption already on screen in
        // place.
        if (caption) showCaption(caption, s);
    }
}

void soundManagerGamePlay::showCaption(const char* text, ww::AudioSource* source) {
    // Looked up on first need and again whenever the reference is empty. A scene without a display
    // simply shows no captions, and nothing is logged.
    if (!captions) captions = CaptionDisplay::find();
    if (captions) captions->show(text, source);
}

// Button and dialogue sounds carry no caption, so they cannot push a meaningful one off the
// screen.
void soundManagerGamePlay::playButtonClickedSound() { playOneShot(buttonClicked, "buttonClicked"); }
void soundManagerGamePlay::dialogueBoxSound() { playOneShot(dialogueSound, "dialogueSound"); }
void soundManagerGamePlay::playLevelComplete() {
    playOneShot(levelComplete, "levelComplete", "[Fanfare: level complete]");
}
void soundManagerGamePlay::playLevelFail() { playOneShot(levelFail, "levelFail", "[Sad jingle: time is up]"); }
void soundManagerGamePlay::playTaskComplete() {
    playOneShot(taskCompleted, "taskCompleted", "[Chime: task completed]");
}
void soundManagerGamePlay::playCheckPointClear() {
    playOneShot(CheckPointClear, "CheckPointClear", "[Blip: checkpoint passed]");
}

// --- Tool cues -------------------------------------------------------------------

void soundManagerGamePlay::playTool(const ww::Ref<ww::AudioSource>& field, const char* name, bool check,
                                   const char* caption) {
    // Fetched before check is looked at, so a stop request for an unset tool is logged as well.
    ww::AudioSource* s = source(field, name);
    if (!s) return;
    if (!check) {
        // The caption is not removed here: the display notices that the source is silent and hides
        // it after its minimum time.
        s->stop();
        return;
    }
    // Holding the button sends presses while the sound runs: leave it be.
    if (s->isPlaying()) return;
    s->setVolume(soundValue);
    s->play();
    showCaption(caption, s);
}

// Each tool has its own source and nothing here stops the others, so a caller changing tools must
// send false for the old one.
void soundManagerGamePlay::playEngineToolSound(bool check) {
    playTool(engineTool, "engineTool", check, "[Ratchet clicking: engine repair]");
}
void soundManagerGamePlay::playWheelToolSound(bool check) {
    playTool(wheelTool, "wheelTool", check, "[Impact wrench whirring: wheel repair]");
}
void soundManagerGamePlay::playLightToolSound(bool check) {
    playTool(lightTool, "lightTool", check, "[Electric hum: light repair]");
}
void soundManagerGamePlay::playPaintingToolSound(bool check) {
    playTool(paintingTool, "paintingTool", check, "[Spray hissing: painting]");
}
void soundManagerGamePlay::playDentingToolSound(bool check) {
    playTool(dentingTool, "dentingTool", check, "[Hammer knocking: dent removal]");
}
void soundManagerGamePlay::playStickeringToolSound(bool check) {
    playTool(stickeringTool, "stickeringTool", check, "[Squeaky rubbing: stickering]");
}
