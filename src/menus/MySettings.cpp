/*
 * Forwards slider movements to the sound manager and closes the settings dialog in two steps. Each
 * slider handler reads the slider's current value itself, so it takes no argument and keeps no
 * copy here. Closing starts the clip first and leaves the dialog active until a delayed call to
 * HideSettingDialogue switches it off.
 */
#include "menus/MySettings.h"

#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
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

std::span<const ww::SceneRef> MySettings::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&MySettings::settingsDialogue>("settingsDialogue"),
        ww::sceneRef<&MySettings::musicSlider>("musicSlider"),
        ww::sceneRef<&MySettings::soundSlider>("soundSlider"),
        ww::sceneRef<&MySettings::soundManager>("soundManager"),
    };
    return refs;
}

void MySettings::MusicSliderValueChanged() {
    if (!musicSlider) return;  // reported at creation
    if (soundManagerGamePlay* s = soundManager.get()) s->musicValueChanged(musicSlider->value());
}

void MySettings::SoundSliderValueChanged() {
    if (!soundSlider) return;  // reported at creation
    if (soundManagerGamePlay* s = soundManager.get()) s->soundValueChanged(soundSlider->value());
}

void MySettings::CrossButtonClicked() {
    if (soundManagerGamePlay* s = soundManager.get()) {
        s->playButtonClickedSound();
        s->dialogueBoxSound();
    }
    // An unset dialog leaves anim null and adds no log line here; a dialog without an Animation is
    // logged below.
    ww::Animation* anim = settingsDialogue ? settingsDialogue->getComponent<ww::Animation>() : nullptr;
    if (anim)
        anim->play("settingGoneAnim");
    else if (settingsDialogue)
        ww::Log::error(kOwner, ": settingsDialogue has no Animation, so it closes without its clip");
    // Scheduled whether or not a clip started, so a dialog without an Animation still closes after
    // the same delay. The string is the name operations() lists, so a rename must change both.
    invokeLater("HideSettingDialogue", kHideDelaySeconds);
}

void MySettings::HideSettingDialogue() { ww::setActiveIfSet(settingsDialogue, false); }
