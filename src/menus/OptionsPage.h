#pragma once
// The Options page of the settings dialog: the relaxed timer, the interface
// size and captions, each a button that shows its value and steps to the
// next one when clicked (Normal, Relaxed, Off; 100 %, 125 %, 150 %; Off, On).
// Every change is stored at once (PlayerOptions); the interface size takes
// effect at once too. "Reset to defaults" goes back to the settings file's
// values.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>

namespace ww {
class Text;
}

class soundManagerGamePlay;

class OptionsPage : public ww::Component {
public:
    ww::Ref<ww::Text> timerValue;
    ww::Ref<ww::Text> uiScaleValue;
    ww::Ref<ww::Text> captionsValue;
    ww::Ref<soundManagerGamePlay> soundManager;

    void NextTimer();
    void NextUiScale();
    void ToggleCaptions();
    void ResetToDefaults();

    std::span<const ww::Operation> operations() const override;

protected:
    void onEnable() override;

private:
    void refresh();
    void click();
};
