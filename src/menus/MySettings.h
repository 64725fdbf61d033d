#pragma once
// The settings dialog: a music slider and a sound-effects slider, each
// handing its value to the sound manager on every change (which stores and
// applies it), and a close button that plays the closing clip and hides the
// dialog 1.5 s later. The sliders keep the positions the scene gave them.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>

namespace ww {
class SceneObject;
class Slider;
}  // namespace ww

class soundManagerGamePlay;

class MySettings : public ww::Component {
public:
    // Seconds from the close button to the dialog's deactivation: the length
    // the closing clip is given to play.
    static constexpr double kHideDelaySeconds = 1.5;

    ww::Ref<ww::SceneObject> settingsDialogue;  // carries an Animation with "settingGoneAnim"
    ww::Ref<ww::Slider> musicSlider;            // 0..1
    ww::Ref<ww::Slider> soundSlider;            // 0..1
    ww::Ref<soundManagerGamePlay> soundManager;

    void MusicSliderValueChanged();
    void SoundSliderValueChanged();
    void CrossButtonClicked();
    void HideSettingDialogue();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;
};
