#pragma once
// On a panel or dialog: its main action, where the keyboard or gamepad focus
// goes when the panel opens, so Enter or A works it at once. The canvas's
// FocusNavigator moves the focus there when the player is on the keys or
// the pad; a mouse or touch player sees no focus until a navigation key,
// which then starts here. While the panel is open the focus also comes back
// here when the control it was on goes away (a dialog over it closed).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ww {

class PanelFocus : public Component {
public:
    // Buttons or Sliders, most wanted first: the first one a pointer could
    // press now takes the focus (Select, else Watch video, else Back).
    std::vector<Ref<Component>> mainActions;
    // A dialog that stops play (pause, level end): while it is open, its
    // canvas's navigator takes the arrow keys and Enter too, even where it
    // leaves them alone in play, so the keyboard alone reaches every button
    // on it. Enter works the focused button once an arrow has shown it;
    // until then a button's own Enter shortcut keeps it.
    bool takesKeys = false;

    // Grows each time some panel opens: the latest open panel leads.
    long openedOrder() const { return openedOrder_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    long openedOrder_ = 0;
};

}  // namespace ww
