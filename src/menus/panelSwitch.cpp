/*
 * Plays a click cue, then hides one panel and shows another, skipping the step of each reference
 * that is unset.
 */
#include "menus/panelSwitch.h"

#include "platform/core/SceneObject.h"
#include "ui/soundManagerGamePlay.h"

std::span<const ww::Operation> panelSwitch::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&panelSwitch::switchPanels>("switchPanels"),
    };
    return ops;
}

void panelSwitch::switchPanels() {
    if (clickSound) clickSound->playButtonClickedSound();
    if (hide) hide->setActive(false);
    // Shown last, so an object set as both panels ends up active.
    if (show) show->setActive(true);
}
