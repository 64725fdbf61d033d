#pragma once
// A hint that names the control to use ("Hold E to repair") in the words of
// the device the player last used: the first key bound to the action while
// on the keyboard or mouse, the first gamepad button ("Hold B to repair")
// while on the pad, and `touchText` for a touch player (or before any
// input), who has an on-screen button instead. Follows the player's
// rebinding, and switches as soon as the device changes.
//
// On an object with a Text. `pattern` holds "{}" where the control's name goes.

#include "platform/core/Component.h"
#include "platform/input/Input.h"

#include <string>

namespace ww {

class ControlHint : public Component {
public:
    std::string action;     // an ActionMap name
    std::string pattern;    // "Hold {} to repair"
    std::string touchText;  // "Hold the tool button to repair"

    // The words for `device` as the input's bindings stand.
    std::string textFor(InputDevice device, const Input& input) const;

protected:
    void onEnable() override;
    void everyFrame() override;

private:
    void refresh();
    std::string shown_;
};

}  // namespace ww
