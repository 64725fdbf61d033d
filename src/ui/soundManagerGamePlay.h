#pragma once
// The owner of music and sound effects of a scene (one in the main menu, one
// in the gameplay scene). Every cue is one AudioSource of the scene, with its
// clip and loop flag set by the scene builder; this component only decides
// when a source plays and at which of the two volumes.
//
// Volumes are 0..1, read from the preference store when the scene loads
// ("MusicValue", default 0.4; "FXValue", default 0.8) and written on every
// slider change. A volume is applied to a source each time it is started;
// only the music slider also changes music that is already playing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>
#include <string_view>
#include <vector>

namespace ww {
class AudioSource;
}

class CaptionDisplay;

class soundManagerGamePlay : public ww::Component {
public:
    float musicValue = 0.4f;
    float soundValue = 0.8f;
    ww::Ref<ww::AudioSource> MainMenuMusic;
    ww::Ref<ww::AudioSource> SelectionScreenMusic;
    ww::Ref<ww::AudioSource> gp;
    ww::Ref<ww::AudioSource> buttonClicked;
    ww::Ref<ww::AudioSource> levelComplete;
    ww::Ref<ww::AudioSource> levelFail;
    ww::Ref<ww::AudioSource> dialogueSound;
    ww::Ref<ww::AudioSource> engineTool;
    ww::Ref<ww::AudioSource> wheelTool;
    ww::Ref<ww::AudioSource> lightTool;
    ww::Ref<ww::AudioSource> paintingTool;
    ww::Ref<ww::AudioSource> dentingTool;
    ww::Ref<ww::AudioSource> stickeringTool;
    ww::Ref<ww::AudioSource> taskCompleted;
    ww::Ref<ww::AudioSource> CheckPointClear;
    // Where the meaningful cues are captioned; found in the scene when unset.
    ww::Ref<CaptionDisplay> captions;

    // Music slider: stores the volume and applies it at once to the music of
    // the loaded scene (gp in "GamePlay", both menu tracks elsewhere).
    void musicValueChanged(float val);
    // Effects slider: stores the volume; it takes effect from the next cue.
    void soundValueChanged(float val);

    void PlayMainMenuMusic();
    void PlaySelectionScreenMusic();
    void StopSelectionScreenMusic();
    // true: gameplay music at the music volume from the start; false: pauses it.
    void playGp(bool check);

    // One-shot cues at the effects volume; one still sounding starts over.
    void playButtonClickedSound();
    void dialogueBoxSound();
    void playLevelComplete();
    void playLevelFail();
    void playTaskComplete();
    void playCheckPointClear();

    // Tool cues: true starts the tool's sound unless it is already playing
    // (a running sound is neither restarted nor changes volume); false stops it.
    void playEngineToolSound(bool check);
    void playWheelToolSound(bool check);
    void playLightToolSound(bool check);
    void playPaintingToolSound(bool check);
    void playDentingToolSound(bool check);
    void playStickeringToolSound(bool check);

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onCreate() override;

private:
    void playOneShot(const ww::Ref<ww::AudioSource>& field, const char* caption = nullptr);
    void showCaption(const char* text, ww::AudioSource* source);
    void playTool(const ww::Ref<ww::AudioSource>& field, bool check, const char* caption);
    void playMusic(const ww::Ref<ww::AudioSource>& field);
};
