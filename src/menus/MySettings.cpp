/*
 * Passes slider positions to the sound manager and closes the settings dialog in two steps.
 * CrossButtonClicked starts the closing clip and schedules HideSettingDialogue, which does the
 * actual hiding. Each reference is tested on use, so a missing one costs a log line and its own
 * step.
 */
#include "menus/MySettings.h"

#include "menus/MenuFields.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "ui/soundManagerGamePlay.h"

namespace {
constexpr const char* kOwner = "MySettings";
}

std::span<const ww::Operation> MySettings::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&MySettings::MusicSliderValueChanged>("MusicSliderValueChanged"),
        ww::op<&MySettings::SoundSliderValueChanged>("SoundSliderValueChanged"),
        ww::op<&MySettings::CrossButtonClicked>("CrossButtonClicked"),
        ww::op<&MySettings::HideSettingDialogue>("HideSettingDialogue"),
    };
    return ops;
}

// Logs a missing manager in one place and returns null, so callers test the result and need no
// message of their own.
soundManagerGamePlay* MySettings::sound() {
    if (!soundManager) ww::Log::error(kOwner, ": soundManager is not set in the scene");
    return soundManager.get();
}

void MySettings::MusicSliderValueChanged() {
    if (!musicSlider) {
        ww::Log::error(kOwner, ": musicSlider is not set in the scene");
        return;
    }
    if (soundManagerGamePlay* s = sound()) s->musicValueChanged(musicSlider->value());
}

void MySettings::SoundSliderValueChanged() {
    if (!soundSlider) {
        ww::Log::error(kOwner, ": soundSlider is not set in the scene");
        return;
    }
    if (soundManagerGamePlay* s = sound()) s->soundValueChanged(soundSlider->value());
}

void MySettings::CrossButtonClicked() {
    if (soundManagerGamePlay* s = sound()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    // Null either because the dialog is not set or because it carries no Animation; the log line
    // below tells the two apart.
    ww::Animation* anim = settingsDialogue ? settingsDialogue->getComponent<ww::Animation>() : nullptr;
    if (anim)
        anim->play("settingGoneAnim");
    else
        ww::Log::error(kOwner, ": ", settingsDialogue ? "settingsDialogue has no Animation" : "settingsDialogue is not set",
                       ", so it closes without its clip");
    // Outside the animation test, so the dialog is still hidden after the delay when no clip could
    // be played.
    invokeLater("HideSettingDialogue", kHideDelaySeconds);
}

void MySettings::HideSettingDialogue() { menus::setShown(settingsDialogue, false, kOwner, "settingsDialogue"); }
