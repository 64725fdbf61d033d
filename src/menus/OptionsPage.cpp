/*
 * Shows three player options and steps each to its next value. The page stores no copy: every
 * button reads PlayerOptions, writes the new value there and calls refresh, which reads it all
 * back.
 */
#include "menus/OptionsPage.h"

#include "platform/ui/Text.h"
#include "state/PlayerOptions.h"
#include "ui/soundManagerGamePlay.h"

#include <string>

namespace {

const char* timerName(PlayerOptions::Timer t) {
    switch (t) {
        case PlayerOptions::Timer::normal:
            return "Normal";
        case PlayerOptions::Timer::relaxed:
            return "Relaxed (x1.5)";
        case PlayerOptions::Timer::off:
            return "Off";
    }
    // Reached only if the stored number matches none of the enumerators.
    return "Normal";
}

}  // namespace

std::span<const ww::Operation> OptionsPage::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&OptionsPage::NextTimer>("NextTimer"),
        ww::op<&OptionsPage::NextUiScale>("NextUiScale"),
        ww::op<&OptionsPage::ToggleCaptions>("ToggleCaptions"),
        ww::op<&OptionsPage::ResetToDefaults>("ResetToDefaults"),
    };
    return ops;
}

void OptionsPage::onEnable() { refresh(); }

void OptionsPage::refresh() {
    const ww::Settings::Accessibility now = PlayerOptions::current();
    if (timerValue) timerValue->setText(timerName(now.timer));
    if (uiScaleValue) uiScaleValue->setText(std::to_string(now.uiScale) + " %");
    if (captionsValue) captionsValue->setText(now.captions ? "On" : "Off");
}

void OptionsPage::click() {
    if (soundManager) soundManager->playButtonClickedSound();
}

void OptionsPage::NextTimer() {
    click();
    // Relies on the timer choices being numbered 0 to 2: 2 wraps to 0, and a fourth choice would
    // need a larger divisor.
    const int next = (static_cast<int>(PlayerOptions::current().timer) + 1) % 3;
    PlayerOptions::setTimer(static_cast<PlayerOptions::Timer>(next));
    refresh();
}

void OptionsPage::NextUiScale() {
    click();
    const int now = PlayerOptions::current().uiScale;
    // Cycles 100, 125, 150 and back to 100. Any other stored value, such as 110, also goes to 100
    // and so rejoins the cycle.
    PlayerOptions::setUiScale(now == 100 ? 125 : now == 125 ? 150 : 100);
    refresh();
}

void OptionsPage::ToggleCaptions() {
    click();
    PlayerOptions::setCaptions(!PlayerOptions::current().captions);
    refresh();
}

void OptionsPage::ResetToDefaults() {
    click();
    PlayerOptions::resetToDefaults();
    refresh();
}
