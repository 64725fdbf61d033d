#pragma once
// The key bindings a player chose on the Controls page, kept in the
// preference store. The settings file's [controls] table gives the
// defaults (over the built-in ones); a stored choice for an action wins over
// it until "Reset to defaults".
//
// Preference keys (ints), per action of ActionMap:
//   "Binding." + action            number of controls stored, 1 to 4; -1
//                                  (the default) means no stored choice
//   "Binding." + action + "." + i  control i (InputControl::code)
// A stored choice that names no control, or that would make a key work two
// actions at the same time, is ignored with one log line naming the key, and
// left in the store.

#include "platform/input/ActionMap.h"

#include <string>
#include <string_view>

class StoredControls {
public:
    // The built-in bindings, then the settings file's, then the stored ones.
    static ww::ActionMap load();
    // The bindings without the stored choices (what "Reset to defaults" gives).
    static ww::ActionMap defaults();

    // Makes `control` the key (or, for a gamepad button, the button) of
    // `action` in `map` and stores the action's controls; the action keeps
    // its controls of the other kind. Refused, with the reason, when the
    // control already works another action at the same time.
    static std::string choose(ww::ActionMap& map, std::string_view action, const ww::InputControl& control);
    // Forgets every stored choice; `map` becomes defaults().
    static void resetToDefaults(ww::ActionMap& map);

private:
    static void store(std::string_view action, const std::vector<ww::InputControl>& controls);
};
